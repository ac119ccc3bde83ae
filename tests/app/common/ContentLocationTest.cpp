// Where a program finds its content: --content-dir first, then the installed layout beside
// the executable, then (for a program of the build tree) the source tree; every failure
// names the folder it looked at.
#include "app/common/ContentLocation.hpp"

#include "content/ContentDirectory.hpp"

#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>

namespace lotfill {
namespace {

namespace fs = std::filesystem;

// Runs the content search against a throwaway folder tree and checks which folder wins and what
// the error text says. SetUp lays out an install prefix with an empty bin folder, the tests add
// content folders around it, and TearDown removes everything, so each test starts without any
// installed content.
class ContentLocationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test programs running at the same time out of each other's tree.
    root = fs::temp_directory_path() / ("lotfill-content-" + std::to_string(::getpid()));
    fs::create_directories(root / "prefix" / "bin");
  }
  void TearDown() override { fs::remove_all(root); }

  // Makes a folder that the search accepts, with an empty level list and empty settings, and
  // returns its path so that a result can be compared with it directly.
  fs::path MakeContent(const fs::path& folder) {
    fs::create_directories(folder / "levels");
    fs::create_directories(folder / "assets");
    std::ofstream(folder / "levels" / "list.json") << R"({"levels": []})";
    std::ofstream(folder / "assets" / "AppSettings.json") << "{}";
    return folder;
  }

  fs::path root;
};

TEST_F(ContentLocationTest, TheOptionWinsOverTheInstalledLayout) {
  // No file is created here; the path alone leads from prefix/bin to prefix/share/lotfill.
  const fs::path executable = root / "prefix" / "bin" / "lotfill";
  const fs::path installed = MakeContent(root / "prefix" / "share" / "lotfill");
  EXPECT_EQ(ContentLocation::Installed(executable), installed);

  std::string error;
  EXPECT_EQ(ContentLocation::Find("", executable, error), installed) << error;
  // Made only now, while the installed folder still stands, so this second search has two good
  // folders to choose from.
  const fs::path other = MakeContent(root / "other");
  EXPECT_EQ(ContentLocation::Find(other.string(), executable, error), other) << error;
}

TEST_F(ContentLocationTest, ABuildTreeProgramPlaysTheSourceTreeAndAnInstalledOneNeverDoes) {
  std::string error;
  // This test program is one of the build tree's.
  EXPECT_EQ(ContentLocation::Find("", ContentLocation::ExecutablePath(), error),
            content::ContentDirectory::SourceTree())
      << error;

  const fs::path installed = root / "prefix" / "bin" / "lotfill";
  // This test creates no share folder, so the search has to fail here instead of falling back to
  // the source tree.
  EXPECT_FALSE(ContentLocation::Find("", installed, error));
  EXPECT_NE(error.find((root / "prefix" / "share" / "lotfill").string()), std::string::npos) << error;
  EXPECT_NE(error.find("--content-dir"), std::string::npos) << error;
}

TEST_F(ContentLocationTest, AWrongFolderIsNamedWithWhatIsWrong) {
  const fs::path executable = root / "prefix" / "bin" / "lotfill";
  const fs::path incomplete = MakeContent(root / "incomplete");
  // Removing one file from a complete folder leaves the missing settings as its only problem.
  fs::remove(incomplete / "assets" / "AppSettings.json");
  std::ofstream(root / "file") << "x";
  // The installed folder exists but its level list does not, which the case with the empty option
  // relies on.
  fs::create_directories(root / "prefix" / "share" / "lotfill" / "levels");

  const struct {
    std::string option;
    fs::path named;
    std::string problem;
  } cases[] = {
      {(root / "missing").string(), root / "missing", "does not exist"},
      {(root / "file").string(), root / "file", "is not a folder"},
      {incomplete.string(), incomplete, "has no assets/AppSettings.json"},
      {"", root / "prefix" / "share" / "lotfill", "has no levels/list.json"},
  };
  for (const auto& c : cases) {
    // A fresh string for each case, so a message left by the previous one cannot satisfy the
    // checks.
    std::string error;
    EXPECT_FALSE(ContentLocation::Find(c.option, executable, error)) << c.option;
    EXPECT_NE(error.find(c.named.string()), std::string::npos) << error;
    EXPECT_NE(error.find(c.problem), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace lotfill
