// A settings file of sections and keys in the usual INI form. Section and key names compare
// without regard to case; lines the program does not know (other keys, comments) survive a rewrite.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace tarnbeck {

class IniFile {
 public:
  // Reads the file once; a missing file is an empty one. Throws TarnbeckError when it exists but
  // cannot be read.
  explicit IniFile(std::string path);

  std::optional<std::string> Value(const std::string& section, const std::string& key) const;
  std::string ReadString(const std::string& section, const std::string& key, const std::string& fallback) const;
  // A missing key or one that is not a decimal integer gives the fallback.
  int ReadInteger(const std::string& section, const std::string& key, int fallback) const;
  // As above; a value outside minimum..maximum gives the fallback too.
  int ReadInteger(const std::string& section, const std::string& key, int fallback, int minimum, int maximum) const;
  // Written as "1" or "0"; any valid integer other than 0 reads as true.
  bool ReadBool(const std::string& section, const std::string& key, bool fallback) const;

  void WriteString(const std::string& section, const std::string& key, const std::string& value);
  void WriteInteger(const std::string& section, const std::string& key, int value);
  void WriteBool(const std::string& section, const std::string& key, bool value);

  // Replaces the file atomically with the current content.
  void Save() const;

 private:
  struct TLine {
    std::string Text;  // the line as it stands in the file
    bool IsSection = false;
    std::string Name;  // of the section on a "[section]" line, of the key on a "key=value" line
    std::string Value;
  };
  // Index of the section's header line, or -1.
  int FindSection(const std::string& section) const;
  // Index of the key's line within the section starting at header, or -1.
  int FindKey(int header, const std::string& key) const;

  std::string path_;
  std::string lineEnd_ = "\n";
  std::vector<TLine> lines_;
};

}  // namespace tarnbeck
