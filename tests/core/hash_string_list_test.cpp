#include "core/hash_string_list.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace tarnbeck {
namespace {

// The index rules written out literally: home slot, then a linear overflow search.
class ReferencePool {
 public:
  explicit ReferencePool(int n) : home_(n) {}
  int32_t Intern(const std::string& s) {
    if (s.empty()) return 0;
    const int k = StrHash16(s) % static_cast<int>(home_.size());
    if (k != 0 && !homeUsed(k)) {
      home_[k] = s;
      used_.push_back(k);
      return k;
    }
    if (k != 0 && home_[k] == s) return k;
    for (size_t p = 0; p < overflow_.size(); ++p)
      if (overflow_[p].second == k && overflow_[p].first == s) return -static_cast<int32_t>(p + 1);
    overflow_.push_back({s, k});
    return -static_cast<int32_t>(overflow_.size());
  }
  void Put(int32_t index, const std::string& s) {
    if (index > 0)
      home_[index] = s;
    else
      overflow_[-(index + 1)].first = s;
  }

 private:
  bool homeUsed(int k) const {
    for (int u : used_)
      if (u == k) return true;
    return false;
  }
  std::vector<std::string> home_;
  std::vector<int> used_;
  std::vector<std::pair<std::string, int>> overflow_;
};

// Texts whose StrHash16 gives the wanted home slot in a table of size n.
std::vector<std::string> TextsWithHome(int n, int slot, size_t count, const std::string& prefix = "") {
  std::vector<std::string> found;
  for (int i = 0; found.size() < count; ++i) {
    const std::string text = prefix + std::to_string(i);
    if (StrHash16(text) % n == slot) found.push_back(text);
  }
  return found;
}

TEST(StrHash16, RotatesAndXorsEachByte) {
  EXPECT_EQ(StrHash16(""), 0);
  EXPECT_EQ(StrHash16("a"), 0x61);
  EXPECT_EQ(StrHash16("ab"), 0x0C42);  // 0x61 rotated by 5 is 0x0C20; low byte 0x20 xor 0x62
  EXPECT_EQ(StrHash16(std::string("\xff\xff\xff\xff", 4)), StrHash16(std::string("\xff\xff\xff\xff", 4)));
}

TEST(HashStringList, EmptyStringIsIndexZero) {
  THashStringList pool(25);
  EXPECT_EQ(pool.Intern(""), 0);
  EXPECT_EQ(pool.Get(0), "");
}

TEST(HashStringList, CollidingStringsGoToTheOverflowListAndReadBack) {
  THashStringList pool(25);
  const std::vector<std::string> texts = TextsWithHome(25, 7, 3);
  EXPECT_EQ(pool.Intern(texts[0]), 7);
  EXPECT_EQ(pool.Intern(texts[1]), -1);
  EXPECT_EQ(pool.Intern(texts[2]), -2);
  EXPECT_EQ(pool.Intern(texts[1]), -1);
  EXPECT_EQ(pool.Intern(texts[0]), 7);
  for (const std::string& text : texts) EXPECT_EQ(pool.Get(pool.Intern(text)), text);
}

TEST(HashStringList, LeadingPartOfACollidingStringGetsItsOwnIndex) {
  THashStringList pool(1);  // every string has home slot 0: all go to the overflow list
  EXPECT_EQ(pool.Intern("abc"), -1);
  EXPECT_EQ(pool.Intern("ab"), -2);
  EXPECT_EQ(pool.Get(-1), "abc");
  EXPECT_EQ(pool.Get(-2), "ab");
}

TEST(HashStringList, HashMultipleOfNGoesToOverflow) {
  THashStringList pool(500);
  const std::string text = TextsWithHome(500, 0, 1)[0];
  EXPECT_EQ(pool.Intern(text), -1);
  EXPECT_EQ(pool.Get(-1), text);
  EXPECT_EQ(pool.Intern(text), -1);
}

TEST(HashStringList, PutChangesTheTextBehindAnIndex) {
  THashStringList pool(8000);
  const int32_t index = pool.Intern("10.0.0.1");
  pool.Put(index, "host.example.com");
  EXPECT_EQ(pool.Get(index), "host.example.com");
  // The old text is no longer found under that index.
  EXPECT_NE(pool.Intern("10.0.0.1"), index);
}

TEST(HashStringList, ClearEmptiesThePool) {
  THashStringList pool(25);
  const std::vector<std::string> texts = TextsWithHome(25, 3, 2);
  pool.Intern(texts[0]);
  pool.Intern(texts[1]);
  pool.Clear();
  EXPECT_EQ(pool.OverflowCount(), 0u);
  EXPECT_EQ(pool.Intern(texts[1]), 3);
  EXPECT_EQ(pool.HomeSize(), 25);
}

TEST(HashStringList, GetOfAnUnknownIndexThrows) {
  THashStringList pool(25);
  EXPECT_THROW(pool.Get(-1), std::out_of_range);
  EXPECT_THROW(pool.Get(25), std::out_of_range);
}

// Random interning and replacing in tiny tables (many collisions, duplicates made by Put) must hand
// out exactly the indexes of the literal rules, also with the lookup index dropped now and then and
// built again from the entries.
TEST(HashStringList, AgreesWithTheLiteralRules) {
  for (const int n : {1, 2, 7, 25}) {
    std::mt19937 random(static_cast<unsigned>(n));
    THashStringList pool(n);
    ReferencePool reference(n);
    std::vector<int32_t> handedOut;
    for (int step = 0; step < 3000; ++step) {
      if (random() % 40 == 0) pool.Compact();
      const std::string text = "t" + std::to_string(random() % 60);
      if (!handedOut.empty() && random() % 5 == 0) {
        const int32_t index = handedOut[random() % handedOut.size()];
        pool.Put(index, text);
        reference.Put(index, text);
        continue;
      }
      const int32_t expected = reference.Intern(text);
      ASSERT_EQ(pool.Intern(text), expected) << "n=" << n << " step=" << step << " text=" << text;
      ASSERT_EQ(pool.Get(expected), text);
      handedOut.push_back(expected);
    }
  }
}

}  // namespace
}  // namespace tarnbeck
