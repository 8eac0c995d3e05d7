#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace furnace::odds {

// A small streaming JSON writer: enough for flat reports of numbers,
// strings and arrays, with commas placed for the caller.
class JsonWriter {
public:
    JsonWriter& beginObject();
    JsonWriter& endObject();
    JsonWriter& beginArray();
    JsonWriter& endArray();
    JsonWriter& key(std::string_view k);
    JsonWriter& value(double v);
    JsonWriter& value(std::int64_t v);
    JsonWriter& value(int v) { return value(static_cast<std::int64_t>(v)); }
    JsonWriter& value(bool v);
    JsonWriter& value(std::string_view v);

    const std::string& text() const { return out_; }

private:
    void separate();

    std::string out_;
    bool needComma_ = false;
};

}  // namespace furnace::odds
