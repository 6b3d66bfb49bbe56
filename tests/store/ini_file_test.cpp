/*
 * Checks how IniFile finds, parses and rewrites settings, using small files in a temporary folder.
 * The reading tests go through the typed getters with a default that gives away a failed lookup.
 * The writing tests change values, call Save and compare the file byte for byte, or load it again.
 */
#include "store/ini_file.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "store/atomic_file.h"
#include "test_support.h"

namespace tarnbeck {
namespace {

TEST(IniFile, NamesCompareWithoutCase) {
  test::TTempDir dir;
  const IniFile ini(dir.Write("a.ini", "[View]\nPanelLeftWidth = 300\n[other]\nPanelLeftWidth=1\n"));
  EXPECT_EQ(ini.ReadInteger("VIEW", "panelleftwidth", 0), 300);
  EXPECT_EQ(ini.ReadString("view", "PanelLeftWidth", ""), "300");
  EXPECT_EQ(ini.ReadInteger("View", "Missing", 5), 5);
  EXPECT_EQ(ini.ReadInteger("Missing", "PanelLeftWidth", 5), 5);
}

TEST(IniFile, IntegersAndBooleans) {
  // The default is 7, so 7 marks a rejected value. Blanks around the number and a sign are
  // accepted, but the whole value must be decimal: "12abc" and "0x10" fail. 99999999999 does not
  // fit an int and gives the default, not the nearest limit.
  const struct {
    std::string Value;
    int Expected;
  } cases[] = {{"42", 42}, {" -3 ", -3}, {"+5", 5}, {"abc", 7}, {"", 7}, {"12abc", 7}, {"99999999999", 7}, {"0x10", 7}};
  test::TTempDir dir;
  for (const auto& c : cases) {
    const IniFile ini(dir.Write("a.ini", "[S]\nK=" + c.Value + "\n"));
    EXPECT_EQ(ini.ReadInteger("S", "K", 7), c.Expected) << c.Value;
  }
  const IniFile ini(dir.Write("b.ini", "[S]\nTwo=2\nZero=0\nBad=yes\n"));
  // A number other than 0 is true. "yes" is not a number, so it is asked with both defaults to
  // show that the default comes back.
  EXPECT_TRUE(ini.ReadBool("S", "Two", false));
  EXPECT_FALSE(ini.ReadBool("S", "Zero", true));
  EXPECT_TRUE(ini.ReadBool("S", "Bad", true));
  EXPECT_FALSE(ini.ReadBool("S", "Bad", false));
}

TEST(IniFile, RewriteKeepsWhatItDoesNotKnow) {
  test::TTempDir dir;
  const std::string path = dir.Write("a.ini",
                                     "; written by hand\n"
                                     "[View]\n"
                                     "panelleftwidth=300\n"
                                     "Unknown=keep me\n"
                                     "\n"
                                     "[Extra]\n"
                                     "# a comment\n"
                                     "Key=value\n");
  IniFile ini(path);
  // The existing line is found without regard to case and keeps its spelling; just the value
  // changes. The new key goes after the last entry of its section, before the blank line, and a
  // new section goes to the end after a blank line.
  ini.WriteInteger("VIEW", "PanelLeftWidth", 250);
  ini.WriteInteger("view", "TrackHeight", 80);
  ini.WriteBool("Reports", "ExcludeSearshFromRef", false);
  ini.Save();
  EXPECT_EQ(*ReadWholeFile(path),
            "; written by hand\n"
            "[View]\n"
            "panelleftwidth=250\n"
            "Unknown=keep me\n"
            "TrackHeight=80\n"
            "\n"
            "[Extra]\n"
            "# a comment\n"
            "Key=value\n"
            "\n"
            "[Reports]\n"
            "ExcludeSearshFromRef=0\n");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Dir()), {}), 1);  // no temporary left
}

TEST(IniFile, NewFileKeepsLineEndsAndOneLineValues) {
  test::TTempDir dir;
  IniFile fresh(dir.Path("new.ini"));
  // A missing file is no error: reads give their default until something is saved.
  EXPECT_EQ(fresh.ReadInteger("S", "K", 9), 9);
  // The value ends at its first line break; otherwise the rest would be read back as a key of its
  // own.
  fresh.WriteString("S", "K", "first\nK2=injected");
  fresh.Save();
  const IniFile reread(dir.Path("new.ini"));
  EXPECT_EQ(reread.ReadString("S", "K", ""), "first");
  EXPECT_FALSE(reread.Value("S", "K2"));

  const std::string path = dir.Write("crlf.ini", "[S]\r\nA=1\r\n");
  IniFile crlf(path);
  // The added line takes over the CR LF ends the file already has.
  crlf.WriteInteger("S", "B", 2);
  crlf.Save();
  EXPECT_EQ(*ReadWholeFile(path), "[S]\r\nA=1\r\nB=2\r\n");
}

}  // namespace
}  // namespace tarnbeck
