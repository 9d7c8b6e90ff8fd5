// A stored time that is no date ends every operation with the same message: the file it is in
// and its record number, whichever operation and however many sources.
#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "core/operations/FileIO.h"
#include "core/operations/SplitHistoryYears.h"
#include "support/HistoryFixtures.h"

namespace orvandel {
namespace {

using namespace testing;

// The minute alone orders these records, and the times of a.dat, b.dat and bad.dat overlap, so
// joining them is more than appending one file to the next.
Bytes At(int minute) { return Record56(Date(2024, 5, 1, 10, minute)); }
const Bytes kNotADate = Record56(std::numeric_limits<double>::quiet_NaN());

TEST(DamagedRecord, EveryOperationNamesTheFileAndTheRecord) {
  TempDir dir;
  WriteFile(dir.Path("a.dat"), File56({At(1), At(3), At(5)}));
  WriteFile(dir.Path("b.dat"), File56({At(0), At(4)}));
  WriteFile(dir.Path("c.dat"), File56({At(7), At(8)}));
  // The damaged record has a good one on either side, so it is reached only after a valid record
  // has been read.
  WriteFile(dir.Path("bad.dat"), File56({At(2), kNotADate, At(6)}));
  const std::string output = dir.Path("out.dat");
  const auto concat = [&](std::vector<std::string> names) {
    // The names are captured by copy because the parameter is gone by the time the case runs; dir
    // and output outlive the table and are captured by reference.
    return [&, names] {
      std::vector<std::string> paths;
      for (const std::string& name : names) paths.push_back(dir.Path(name));
      ResultText result;
      ConcatenateHistoryFiles(paths, output, result);
    };
  };
  const struct {
    const char* name;
    std::function<void()> run;
  } cases[] = {
      {"extract",
       [&] {
         ResultText result;
         ExtractHistoryYear(dir.Path("bad.dat"), output, 2024, result);
       }},
      {"split",
       [&] {
         ResultText result;
         SplitOptions options;
         // Year files would land in the same folder, so one left behind by the split shows up in
         // the listing below.
         options.pathOfYear = [&](std::int64_t year) { return dir.Path(std::to_string(year) + ".dat"); };
         SplitHistoryYears(dir.Path("bad.dat"), result, options);
       }},
      {"concat, damaged source second", concat({"a.dat", "bad.dat"})},
      {"concat, damaged source first", concat({"bad.dat", "a.dat"})},
      {"concat of three, damaged last", concat({"a.dat", "b.dat", "bad.dat"})},
      {"concat of three, damaged second", concat({"a.dat", "bad.dat", "b.dat"})},
      {"concat of three, damaged first", concat({"bad.dat", "a.dat", "b.dat"})},
      {"concat of four, damaged last", concat({"a.dat", "b.dat", "c.dat", "bad.dat"})},
  };
  // Record 2 is the position within bad.dat, counted from 1, not a position in the joined output.
  const std::string expected = "Invalid record time in " + dir.Path("bad.dat") + ", record 2: nan is not a date";
  for (const auto& c : cases) {
    try {
      c.run();
      ADD_FAILURE() << c.name << ": no TimeError";
    } catch (const TimeError& error) {
      EXPECT_EQ(error.what(), expected) << c.name;
    }
    // Neither out.dat, a year file nor a temporary file may remain, which also gives the next case
    // the same four files to start from.
    EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"a.dat", "b.dat", "bad.dat", "c.dat"})) << c.name;
  }
}

}  // namespace
}  // namespace orvandel
