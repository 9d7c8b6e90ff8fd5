#pragma once
// A stored float as machines read it back: the shortest decimal that reads back as the float.
// JSON writers print doubles, and 986.4f widened to a double prints as 986.4000244140625.

namespace orvandel {

// The double nearest the float's shortest decimal text (986.4f gives 986.4); NaN stays NaN.
double ShortestDouble(float value);

}  // namespace orvandel
