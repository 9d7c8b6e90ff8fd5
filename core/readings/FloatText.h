#pragma once
// A stored float as machines read it back: the shortest decimal that reads back as the float.
// JSON writers print doubles, and 986.4f widened to a double prints as 986.4000244140625.

namespace orvandel {

// Writes the shortest text that reads back as `value`, exactly as std::to_chars(at, end, value)
// writes it, and returns the end. Readings are mostly whole tenths or hundredths, written here
// without the general algorithm; `end - at` must be at least 32.
char* ShortestText(char* at, char* end, float value);

// The double nearest the float's shortest decimal text (986.4f gives 986.4); NaN stays NaN.
double ShortestDouble(float value);

}  // namespace orvandel
