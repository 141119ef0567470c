/*
 * Tests of wildcard_match and of the folder search built on it: one table of pattern cases, then
 * searches run as first_file_name followed by next_file_name until an empty name comes back. Each
 * folder test builds real entries in its own scratch folder (files, folders, a FIFO, and links
 * that lead to a file, a folder, a FIFO or nothing), so the attributes come from the file system
 * itself.
 */
#include "platform/file_search.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <set>

#include "tests/support/scratch_folder.hpp"

namespace platform {
namespace {

namespace fs = std::filesystem;

// One pattern, one name, and whether they should match.
struct WildcardCase {
  const char* pattern;
  const char* name;
  bool matches;
};

// Case is ignored, a star takes any run of characters including none, and a question mark takes
// exactly one.
TEST(WildcardMatch, FollowsStarQuestionMarkAndCaseRules) {
  const WildcardCase cases[] = {
      {"*.gbk", "EXAM.GBK", true},
      {"*.gbk", "exam.gbk", true},
      {"*.GBK", "Biology.gBk", true},
      {"*.gbk", "exam.gbkx", false},
      {"*.gbk", "exam.gb", false},
      {"*.gbk", ".gbk", true},
      {"*.gbk", "a.gbk.txt", false},
      {"*.gbk", "a.txt.gbk", true},
      {"a?c", "abc", true},
      {"a?c", "ac", false},
      {"a?c", "abbc", false},
      {"???", "ab", false},
      {"*", "", true},
      {"*", "anything at all", true},
      {"", "", true},
      {"", "x", false},
      {"a*b*c", "axxbyyc", true},
      {"a*b*c", "axxcyyb", false},
      {"*ab", "aab", true},  // the first try of the star must be undone
      {"*a*", "bbb", false},
      {"exam.gbk", "EXAM.GBK", true},
      {"exam.gbk", "exam_gbk", false},
      // "*.*" also takes names without a full stop, as a folder listing does.
      {"*.*", "README", true},
      {"*.*", "a.b", true},
      {"x*.*", "x", true},
      {"x*.*", "y", false},
  };
  // The pattern and the name go into the failure message, so a failing case can be told from the
  // others.
  for (const WildcardCase& c : cases) {
    EXPECT_EQ(wildcard_match(c.pattern, c.name), c.matches) << c.pattern << " against " << c.name;
  }
}

// A 5000-byte name against eleven stars: a matcher that tried every way of sharing the name among
// the stars would not finish, and the first pattern fails only at its last character.
TEST(WildcardMatch, ManyStarsStayFast) {
  const std::string name(5000, 'a');
  EXPECT_FALSE(wildcard_match("*a*a*a*a*a*a*a*a*a*a*b", name));
  EXPECT_TRUE(wildcard_match("*a*a*a*a*a*a*a*a*a*a*", name));
}

// Each test gets its own scratch folder, and make_file puts a one-byte file in it.
class FolderTest : public ::testing::Test {
 protected:
  void make_file(const fs::path& relative) { folder.put(relative, "x"); }

  // Every name a search yields, in the order it yields them.
  static std::vector<std::string> all_names(FileSearch& search, const std::string& pattern, int selection) {
    std::vector<std::string> names;
    // An empty name ends the search, so a search can never list an empty name.
    for (std::string name = first_file_name(search, pattern, selection); !name.empty(); name = next_file_name(search)) {
      names.push_back(name);
    }
    return names;
  }
  static std::set<std::string> as_set(const std::vector<std::string>& names) { return {names.begin(), names.end()}; }

  tests::ScratchFolder folder;
};

// With selection 0, only regular files are listed, reached directly or through a link. With the
// directory selection, a folder and a link to a folder also come. The hidden file, the FIFO, the
// link to the FIFO and the dangling link never come.
TEST_F(FolderTest, EmptySelectionListsOnlyNormalFiles) {
  make_file("exam.gbk");
  make_file("Biology.GBK");
  make_file("notes.txt");
  make_file(".hidden.gbk");
  fs::create_directory(folder / "folder.gbk");
  // The expectations below mean nothing without the FIFO, so its creation must succeed.
  ASSERT_EQ(::mkfifo((folder / "pipe.gbk").c_str(), 0600), 0);
  fs::create_symlink(folder / "missing", folder / "dangling.gbk");
  fs::create_symlink(folder / "exam.gbk", folder / "link.gbk");                     // a link to a normal file is one
  fs::create_directory_symlink(folder / "folder.gbk", folder / "folder-link.gbk");  // a link to a folder is not
  fs::create_symlink(folder / "pipe.gbk", folder / "pipe-link.gbk");

  FileSearch search;
  EXPECT_EQ(as_set(all_names(search, (folder / "*.gbk").string(), 0)),
            (std::set<std::string>{"exam.gbk", "Biology.GBK", "link.gbk"}));
  EXPECT_EQ(as_set(all_names(search, (folder / "*.gbk").string(), directory)),
            (std::set<std::string>{"exam.gbk", "Biology.GBK", "link.gbk", "folder.gbk", "folder-link.gbk"}));
}

TEST_F(FolderTest, SelectionAdmitsHiddenAndDirectoryEntriesButNeverDots) {
  make_file("a.gbk");
  make_file(".h.gbk");
  fs::create_directory(folder / "d.gbk");

  FileSearch search;
  EXPECT_EQ(as_set(all_names(search, (folder / "*.gbk").string(), hidden)), (std::set<std::string>{"a.gbk", ".h.gbk"}));
  EXPECT_EQ(as_set(all_names(search, (folder / "*.gbk").string(), directory)),
            (std::set<std::string>{"a.gbk", "d.gbk"}));
  // "." and ".." are hidden directories here; even that selection skips them.
  EXPECT_EQ(as_set(all_names(search, (folder / "*").string(), hidden | directory)),
            (std::set<std::string>{"a.gbk", ".h.gbk", "d.gbk"}));
}

// A pattern ending in a separator lists every name in that folder. A name matched without regard
// to case comes back spelled as it is on disk.
TEST_F(FolderTest, PatternEndingInSeparatorListsTheFolder) {
  fs::create_directory(folder / "sub");
  make_file("sub/one.gbk");
  make_file("sub/two");
  make_file("outside.gbk");

  FileSearch search;
  EXPECT_EQ(as_set(all_names(search, (folder / "sub").string() + "/", 0)), (std::set<std::string>{"one.gbk", "two"}));
  // Names come without the pattern's path.
  EXPECT_EQ(all_names(search, (folder / "sub" / "ONE.GBK").string(), 0), std::vector<std::string>{"one.gbk"});
}

// After the last name, and after a search that finds nothing, next_file_name keeps giving empty
// names.
TEST_F(FolderTest, UsedUpSearchKeepsGivingEmptyNames) {
  make_file("only.gbk");
  FileSearch search;
  EXPECT_EQ(first_file_name(search, (folder / "*.gbk").string(), 0), "only.gbk");
  for (int i = 0; i < 3; ++i) EXPECT_EQ(next_file_name(search), "");
  EXPECT_EQ(first_file_name(search, (folder / "*.none").string(), 0), "");
  EXPECT_EQ(next_file_name(search), "");
}

// With two files: a new pattern starts the search again from the first name. Then "" goes on like
// next_file_name and gives the second name, and a further "" gives an empty name.
TEST_F(FolderTest, NewSearchStartsFromTheFirstNameAgain) {
  make_file("a.gbk");
  make_file("b.gbk");
  FileSearch search;
  const std::string pattern = (folder / "*.gbk").string();
  const std::string first = first_file_name(search, pattern, 0);
  ASSERT_FALSE(next_file_name(search).empty());
  EXPECT_EQ(first_file_name(search, pattern, 0), first);
  // An empty pattern goes on with the running search.
  EXPECT_FALSE(first_file_name(search, "", 0).empty());
  EXPECT_EQ(first_file_name(search, "", 0), "");
}

// Only regular files count as existing, matched without regard to case and by pattern. A hidden
// file, a folder, a name without its extension and an empty name do not.
TEST_F(FolderTest, ExistenceTestTakesNormalFilesInAnyCaseAndPatterns) {
  make_file("Exam.gbk");
  make_file(".secret.gbk");
  fs::create_directory(folder / "dir.gbk");
  FileSearch search;
  EXPECT_TRUE(file_exists(search, (folder / "Exam.gbk").string()));
  EXPECT_TRUE(file_exists(search, (folder / "EXAM.gbk").string()));
  EXPECT_TRUE(file_exists(search, (folder / "e*.GBK").string()));
  EXPECT_FALSE(file_exists(search, (folder / ".secret.gbk").string()));
  EXPECT_FALSE(file_exists(search, (folder / "dir.gbk").string()));
  EXPECT_FALSE(file_exists(search, (folder / "Exam").string()));
  EXPECT_FALSE(file_exists(search, ""));
}

TEST_F(FolderTest, ListsEveryFileOfALargeFolder) {
  for (int i = 0; i < 1200; ++i) make_file("C" + std::to_string(i) + ".gbk");
  FileSearch search;
  const std::vector<std::string> names = all_names(search, (folder / "*.gbk").string(), 0);
  // The list and its set have the same size, so no name is listed twice.
  EXPECT_EQ(names.size(), 1200u);
  EXPECT_EQ(as_set(names).size(), 1200u);
}

}  // namespace
}  // namespace platform
