// A power cut at any step of any writing verb costs no file: the run is stopped before each file
// system call in turn, every write not synced is thrown away, and then each target holds exactly
// its old or its new bytes, every source is as it was, and anything else is a temporary file or a
// kept old file, recognisable by its name and holding what it should.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iostream>
#include <map>
#include <regex>

#include "core/operations/FileIO.h"
#include "core/files/OutputNames.h"
#include "core/export/ReadingsExport.h"
#include "core/repair/RepairHistoryFile.h"
#include "core/operations/SplitHistoryYears.h"
#include "fuzz/MemoryFileSystem.h"
#include "support/HistoryFixtures.h"

namespace orvandel {
namespace {

using namespace testing;
using fuzz::MemoryFileSystem;
using fuzz::PowerCut;
using Disk = std::map<std::string, Bytes>;

// A writing verb as the sweep runs it: the folder before, what it reads, what it writes.
struct WritingVerb {
  std::string name;
  Disk before;
  std::vector<std::string> sources;  // never changed
  std::vector<std::string> targets;  // each old or new, never anything else
  std::function<ResultText(FileSystem&)> run;
};

OperationOptions On(FileSystem& files, bool replaceExisting = true) {
  OperationOptions options;
  options.fileSystem = &files;
  options.replaceExisting = replaceExisting;
  return options;
}

std::function<ResultText(FileSystem&)> Extract(std::string source, std::string output, std::int32_t year) {
  return [=](FileSystem& files) {
    ResultText result;
    ExtractHistoryYear(source, output, year, result, On(files));
    return result;
  };
}

std::function<ResultText(FileSystem&)> Concat(std::vector<std::string> sources, std::string output) {
  return [=](FileSystem& files) {
    ResultText result;
    ConcatenateHistoryFiles(sources, output, result, On(files));
    return result;
  };
}

std::function<ResultText(FileSystem&)> Split(std::string source, bool replaceExisting) {
  return [=](FileSystem& files) {
    SplitOptions options;
    options.operation = On(files, replaceExisting);
    options.pathOfYear = [source](std::int64_t year) { return YearFileName(source, year); };
    ResultText result;
    SplitHistoryYears(source, result, options);
    return result;
  };
}

std::function<ResultText(FileSystem&)> Export(std::string source, std::string output, std::string weewxConfig) {
  return [=](FileSystem& files) {
    ExportSettings settings;
    settings.weewxConfigPath = weewxConfig;
    settings.csvAbsolutePath = "/weather/" + output;
    ExportOutcome outcome;
    ResultText result;
    ExportReadings(source, output, settings, outcome, result, On(files));
    return result;
  };
}

// Repair on the chunk road, so that scratch files live through part of the run.
std::function<ResultText(FileSystem&)> RepairInChunks(std::string source, std::string output) {
  return [=](FileSystem& files) {
    RepairReport report;
    RepairOptions repair;
    repair.mostMergedRuns = 2;
    repair.chunkBytes = 2 * static_cast<std::int64_t>(kRecords36Length);
    repair.dropStrays = true;
    repair.dropNoReadings = true;
    repair.report = &report;
    ResultText result;
    RepairHistoryFile(source, output, repair, result, On(files));
    if (result.empty()) {
      EXPECT_GT(report.scratchFiles, 0) << "the sweep is to cut scratch files short too";
    }
    return result;
  };
}

// Small fixtures: records of three years, overlapping minutes, both kinds.
std::vector<WritingVerb> WritingVerbs() {
  const Bytes history = File36({Record36(Stamp(2023, 6, 1), 1), Record36(Stamp(2023, 12, 31, 12), 2),
                                Record36(Stamp(2024, 3, 1), 3), Record36(Stamp(2025, 1, 2), 4)});
  const Bytes other = File36({Record36(Stamp(2024, 3, 1), 11), Record36(Stamp(2024, 4, 1), 12)}, Trailer(7));
  const auto at = [](int minute, std::uint8_t tag) { return Record56(Date(2024, 3, 1, 0, minute), tag); };
  const Bytes a56 = File56({at(1, 1), at(3, 2), at(5, 3)});
  const Bytes b56 = File56({at(2, 11), at(3, 12)});
  const Bytes c56 = File56({at(0, 21), at(6, 22)});
  const Bytes old = File36({Record36(Stamp(2020, 1, 1), 99)});
  const std::string year2023 = YearFileName("history.dat", 2023);
  const std::string year2024 = YearFileName("history.dat", 2024);
  const std::string year2025 = YearFileName("history.dat", 2025);
  const auto minute = [](int m, std::uint8_t tag) { return Record36(Stamp(2024, 3, 1, 0, m), tag); };
  const Bytes disordered = File36({minute(5, 1), minute(1, 2), minute(4, 3), minute(4, 4), minute(2, 5),
                                   Record36(Stamp(2005, 2, 17), 6), minute(3, 7), minute(0, 8)});
  const Bytes oldText = {std::byte{'o'}, std::byte{'l'}, std::byte{'d'}, std::byte{'\n'}};
  return {
      {"extract over an existing output", {{"history.dat", history}, {"out.dat", old}}, {"history.dat"},
       {"out.dat"}, Extract("history.dat", "out.dat", 2024)},
      {"extract to a new output", {{"history.dat", history}}, {"history.dat"}, {"out.dat"},
       Extract("history.dat", "out.dat", 2023)},
      {"concat of two over an existing output",
       {{"history.dat", history}, {"other.dat", other}, {"out.dat", old}}, {"history.dat", "other.dat"},
       {"out.dat"}, Concat({"history.dat", "other.dat"}, "out.dat")},
      {"concat of two over its own first source", {{"history.dat", history}, {"other.dat", other}},
       {"other.dat"}, {"history.dat"}, Concat({"history.dat", "other.dat"}, "history.dat")},
      {"concat of three to a new output", {{"a.dat", a56}, {"b.dat", b56}, {"c.dat", c56}},
       {"a.dat", "b.dat", "c.dat"}, {"out.dat"}, Concat({"a.dat", "b.dat", "c.dat"}, "out.dat")},
      {"split over two year files and beside them",
       {{"history.dat", history}, {year2023, old}, {year2024, old}}, {"history.dat"},
       {year2023, year2024, year2025}, Split("history.dat", true)},
      {"split into new files only", {{"history.dat", history}}, {"history.dat"},
       {year2023, year2024, year2025}, Split("history.dat", false)},
      {"export over an existing CSV, with a weewx configuration",
       {{"history.dat", history}, {"readings.csv", oldText}}, {"history.dat"}, {"readings.csv", "weewx.conf"},
       Export("history.dat", "readings.csv", "weewx.conf")},
      {"repair through scratch files over an existing output", {{"history.dat", disordered}, {"out.dat", old}},
       {"history.dat"}, {"out.dat"}, RepairInChunks("history.dat", "out.dat")},
  };
}

class CrashSweep {
 public:
  explicit CrashSweep(const WritingVerb& verb) : verb_(verb) {}

  // The run to its end, then a power cut: what a finished run leaves, and how many calls it made.
  std::int64_t RunWhole() {
    MemoryFileSystem files;
    Fill(files);
    const ResultText result = verb_.run(files);
    EXPECT_EQ(result, "") << verb_.name;
    after_ = files.Durable();
    // What the program sees of its targets is on the disk: it synced before it moved them into place.
    for (const std::string& target : verb_.targets) {
      if (!after_.contains(target)) continue;  // a year without records has no file
      EXPECT_EQ(after_.at(target), *files.files().at(target)) << verb_.name << ": " << target << " not synced";
    }
    EXPECT_EQ(Leftovers(after_), std::vector<std::string>()) << verb_.name << ": a finished run leaves nothing";
    return files.calls();
  }

  // The run stopped before its call-th file system call.
  void CutAt(std::int64_t call) {
    MemoryFileSystem files;
    Fill(files);
    files.CutPowerAtCall(call);
    try {
      verb_.run(files);
    } catch (const PowerCut&) {
    }
    EXPECT_TRUE(files.powerCut()) << verb_.name << ", call " << call;
    Check(files.Durable(), verb_.name + ", power cut before call " + std::to_string(call));
  }

 private:
  void Fill(MemoryFileSystem& files) const {
    for (const auto& [name, bytes] : verb_.before) files.Put(name, bytes);
  }

  bool Listed(const std::string& name) const {
    return std::ranges::count(verb_.sources, name) + std::ranges::count(verb_.targets, name) > 0;
  }

  std::vector<std::string> Leftovers(const Disk& disk) const {
    std::vector<std::string> names;
    for (const auto& [name, bytes] : disk)
      if (!Listed(name) && !verb_.before.contains(name)) names.push_back(name);
    return names;
  }

  void Check(const Disk& disk, const std::string& where) const {
    for (const std::string& source : verb_.sources) {
      ASSERT_TRUE(disk.contains(source)) << where << ": " << source << " is gone";
      EXPECT_EQ(disk.at(source), verb_.before.at(source)) << where << ": " << source << " changed";
    }
    for (const std::string& target : verb_.targets) {
      const auto old = verb_.before.find(target);
      const auto found = disk.find(target);
      if (found == disk.end()) {
        EXPECT_EQ(old, verb_.before.end()) << where << ": " << target << " is gone";
      } else {
        EXPECT_TRUE(found->second == after_.at(target) || (old != verb_.before.end() && found->second == old->second))
            << where << ": " << target << " is neither its old nor its new self";
      }
    }
    for (const auto& [name, bytes] : disk) {
      if (Listed(name)) continue;
      if (verb_.before.contains(name)) {
        EXPECT_EQ(bytes, verb_.before.at(name)) << where << ": " << name << " changed";
        continue;
      }
      CheckLeftover(name, bytes, where);
    }
  }

  // ".TARGET.N.tmp", a prefix of the target's new bytes, or ".TARGET.N.old", its old bytes. A
  // scratch file never: it has no name on a real disk, so none may be found after the run.
  void CheckLeftover(const std::string& name, const Bytes& bytes, const std::string& where) const {
    ASSERT_FALSE(name.ends_with(".chunk")) << where << ": the scratch file " << name << " outlived the run";
    static const std::regex kLeftover(R"(\.(.+)\.[0-9]+\.(tmp|old))");
    std::smatch parts;
    const bool named = std::regex_match(name, parts, kLeftover) &&
                       std::ranges::count(verb_.targets, parts[1].str()) > 0;
    ASSERT_TRUE(named) << where << ": " << name << " is left over";
    const std::string target = parts[1].str();
    if (parts[2] == "old") {
      ASSERT_TRUE(verb_.before.contains(target)) << where << ": " << name << " keeps a file that was not there";
      EXPECT_EQ(bytes, verb_.before.at(target)) << where << ": " << name << " is not the old " << target;
    } else {
      const Bytes& whole = after_.at(target);
      EXPECT_TRUE(bytes.size() <= whole.size() && std::equal(bytes.begin(), bytes.end(), whole.begin()))
          << where << ": " << name << " is not a beginning of the new " << target;
    }
  }

  const WritingVerb& verb_;
  Disk after_;
};

TEST(CrashSweep, APowerCutAtAnyStepOfAnyWritingVerbCostsNoFile) {
  const ScopedBias bias(0);
  std::int64_t points = 0;
  for (const WritingVerb& verb : WritingVerbs()) {
    CrashSweep sweep(verb);
    const std::int64_t calls = sweep.RunWhole();
    ASSERT_GT(calls, 0) << verb.name;
    for (std::int64_t call = 1; call <= calls; ++call) sweep.CutAt(call);
    points += calls + 1;  // the cut after the last call is the finished run's
  }
  std::cout << "Crash sweep: " << points << " power cuts checked over " << WritingVerbs().size()
            << " runs of the writing verbs\n";
  RecordProperty("crash_points", static_cast<int>(points));
}

}  // namespace
}  // namespace orvandel
