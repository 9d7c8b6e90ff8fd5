#pragma once
// How the weather feels, from outdoor temperature (°C), relative humidity (%) and mean wind speed
// (m/s), by the formulas weather software shares: each missing where an input it needs is.

namespace orvandel {

// The wind chill of the North American and UK index (2001), in °C: the temperature itself above
// 10 °C or in wind of 4.8 km/h or less, where the index is not defined.
float WindChill(float temperature, float windSpeed);

// The heat index of the US National Weather Service (Rothfusz's regression and its adjustments for
// dry and humid air), in °C: the temperature itself below 80 °F, where the index is not defined.
float HeatIndex(float temperature, float humidity);

// Steadman's apparent temperature as the Australian Bureau of Meteorology gives it (shade, with
// the water vapour pressure and the wind), in °C.
float ApparentTemperature(float temperature, float humidity, float windSpeed);

}  // namespace orvandel
