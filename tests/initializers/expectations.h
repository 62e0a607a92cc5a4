#pragma once
// The independent transcription of the initializer tables, read from its
// checked-in JSON for the per-device body tests.
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

// The checked-in transcription of the initializer tables (written by
// tools/extract-initializer-expectations.py), read with a small JSON reader:
// numbers stay text, so each test turns a decimal into its double itself.
namespace nInitializerExpectations {

struct tJson {
  enum class tKind { kNull, kBool, kNumber, kString, kArray, kObject } kind = tKind::kNull;
  std::string text;  // number or string
  bool flag = false;
  std::vector<tJson> items;
  std::map<std::string, tJson> members;

  bool isNull() const { return kind == tKind::kNull; }
  const tJson& operator[](const std::string& key) const {
    static const tJson none;
    auto it = members.find(key);
    return it == members.end() ? none : it->second;
  }
  const tJson& operator[](std::size_t i) const { return items.at(i); }
  std::size_t size() const { return kind == tKind::kArray ? items.size() : members.size(); }
  std::int64_t integer() const { return std::strtoll(text.c_str(), nullptr, 10); }
};

class tReader {
 public:
  explicit tReader(std::string text) : _text(std::move(text)) {}
  tJson value() {
    skip();
    tJson v;
    const char c = _text.at(_at);
    if (c == '{') {
      v.kind = tJson::tKind::kObject;
      ++_at;
      while (skip(), _text.at(_at) != '}') {
        std::string key = string();
        skip();
        ++_at;  // ':'
        v.members[key] = value();
        skip();
        if (_text.at(_at) == ',') ++_at;
      }
      ++_at;
    } else if (c == '[') {
      v.kind = tJson::tKind::kArray;
      ++_at;
      while (skip(), _text.at(_at) != ']') {
        v.items.push_back(value());
        skip();
        if (_text.at(_at) == ',') ++_at;
      }
      ++_at;
    } else if (c == '"') {
      v.kind = tJson::tKind::kString;
      v.text = string();
    } else if (_text.compare(_at, 4, "null") == 0) {
      _at += 4;
    } else if (_text.compare(_at, 4, "true") == 0 || _text.compare(_at, 5, "false") == 0) {
      v.kind = tJson::tKind::kBool;
      v.flag = _text[_at] == 't';
      _at += v.flag ? 4 : 5;
    } else {
      v.kind = tJson::tKind::kNumber;
      const std::size_t start = _at;
      while (_at < _text.size() && std::string("+-.eE0123456789").find(_text[_at]) != std::string::npos) ++_at;
      v.text = _text.substr(start, _at - start);
    }
    return v;
  }

 private:
  void skip() {
    while (_at < _text.size() && std::isspace(static_cast<unsigned char>(_text[_at]))) ++_at;
  }
  std::string string() {
    std::string out;
    ++_at;  // '"'
    while (_text.at(_at) != '"') {
      if (_text[_at] == '\\') {
        ++_at;
        const char e = _text.at(_at);
        if (e == 'u') {
          out += static_cast<char>(std::strtol(_text.substr(_at + 1, 4).c_str(), nullptr, 16));
          _at += 4;
        } else {
          out += e == 'n' ? '\n' : e;
        }
      } else {
        out += _text[_at];
      }
      ++_at;
    }
    ++_at;
    return out;
  }
  std::string _text;
  std::size_t _at = 0;
};

inline tJson read(const char* path) {
  std::ifstream file(path);
  if (!file) return tJson{};  // the tests then fail on the missing rows
  std::stringstream text;
  text << file.rdbuf();
  return tReader(text.str()).value();
}

inline const tJson& load() {
  static const tJson data = read(HOLVARU_SOURCE_DIR "/tests/initializers/data/initializerExpectations.json");
  return data;
}

// The range initializer classes and sensor-channel bodies
// (tools/extract-sensor-expectations.py).
inline const tJson& loadSensors() {
  static const tJson data = read(HOLVARU_SOURCE_DIR "/tests/initializers/data/sensorExpectations.json");
  return data;
}

// The decimal text as the nearest double ("inf" and "-inf" included).
inline double decimal(const tJson& v) { return std::strtod(v.text.c_str(), nullptr); }

}  // namespace nInitializerExpectations
