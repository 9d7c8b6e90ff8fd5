#pragma once
// The texts the operations and both front ends show the user, word for word.

#include <string>
#include <string_view>

namespace orvandel {

// The outcome of a file operation: empty on success, otherwise the message for the user, unchanged.
using ResultText = std::string;

}  // namespace orvandel

namespace orvandel::messages {

inline constexpr std::string_view kUnknownError = "Unknown Error";
// Concatenation.
inline constexpr std::string_view kCouldNotOpenFile1 = "Could not Open File #1";
inline constexpr std::string_view kCouldNotOpenFile2 = "Could not Open File #2";
// The same for any source of a merge, counting from 1.
inline std::string CouldNotOpenFile(std::size_t number) {
  return "Could not Open File #" + std::to_string(number);
}
inline constexpr std::string_view kNotCompatible = "Source files are not compatible";
inline constexpr std::string_view kConcatOutputFailed = "Could not open file for output";
// Year extraction.
inline constexpr std::string_view kSourceOpenFailed = "Error: Could not open source file";
inline constexpr std::string_view kNoData = "No data in source file";
inline constexpr std::string_view kExtractOutputFailed = "Error: Could not open file for output";
inline constexpr std::string_view kWrongFormat = "Error: Wrong history.dat file format";

// Repair.
inline constexpr std::string_view kRepairOverSource =
    "Error: The output is the source file; a repair writes a new file beside the damaged one";

inline std::string SuccessText(std::string_view outputPath) {
  return "SUCCESS: " + std::string(outputPath) + " has been created successfully!";
}

}  // namespace orvandel::messages
