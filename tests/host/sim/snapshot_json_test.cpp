/*
 * Compares the JSON text made by json_string and snapshot_json with exact expected strings, so
 * field order, spacing and number form are all fixed.
 */
#include <gtest/gtest.h>

#include "machine/host/sim/snapshot.h"

namespace vokri {
namespace {

TEST(SnapshotJson, StringsEscapeWhatJsonRequires) {
  struct Case {
    std::string text, json;
  };
  // The control-byte case passes its length, since a plain literal would end at the leading NUL.
  // DEL is escaped as well, while the slash is left alone.
  const Case cases[] = {
      {"", "\"\""},
      {"plain 123", "\"plain 123\""},
      {"a\"b\\c/", "\"a\\\"b\\\\c/\""},
      {"\n\r\t\b\f", "\"\\n\\r\\t\\b\\f\""},
      {std::string("\x00\x01\x1f\x7f", 4), "\"\\u0000\\u0001\\u001F\\u007F\""},
      {"\xea\xb0\x80\xef\xbf\xbd", "\"\xea\xb0\x80\xef\xbf\xbd\""},  // UTF-8 stays as it is
  };
  for (const Case& c : cases) EXPECT_EQ(json_string(c.text), c.json);
}

TEST(SnapshotJson, FieldsInTheirOrderAndForm) {
  Snapshot s;
  s.snap = 2;
  s.columns = 4;
  s.rows = 2;
  s.cursor = {3, 1};
  s.text = {"ab  ", "\"x\" "};
  s.attr = {"07070707", "70700F07"};
  s.glyphs = {{1, 2, 986, "\xea\xb0\x80"}, {0, 0, 8224, ""}};
  s.view = {"ab  ", "\"x\"\xea\xb0\x80"};
  s.vram_start = 32000;
  // Values are matched to keys by position, not index: the third one appears under "03" and the
  // fifth under "08".
  s.graphics = {15, 15, 0, 0, 255};
  EXPECT_EQ(snapshot_json(s),
            "{\"snap\":2,\"columns\":4,\"rows\":2,\"cursor\":[3,1],"
            "\"text\":[\"ab  \",\"\\\"x\\\" \"],\"attr\":[\"07070707\",\"70700F07\"],"
            "\"glyphs\":[[1,2,986,\"\xea\xb0\x80\"],[0,0,8224,\"\"]],"
            "\"view\":[\"ab  \",\"\\\"x\\\"\xea\xb0\x80\"],\"vram_start\":32000,"
            "\"graphics\":{\"00\":15,\"01\":15,\"03\":0,\"05\":0,\"08\":255},"
            "\"typematic\":null,\"exit\":null}");
  // A pair of zeros is a real value and must print as [0,0], not null. Cleared glyphs likewise
  // stay as an empty list.
  s.typematic = std::pair<uint8_t, uint8_t>{0, 0};
  s.exit = 124;
  s.glyphs.clear();
  std::string json = snapshot_json(s);
  EXPECT_NE(json.find("\"glyphs\":[],"), std::string::npos);
  EXPECT_NE(json.find("\"typematic\":[0,0],\"exit\":124}"), std::string::npos);
}

}  // namespace
}  // namespace vokri
