/*
 * Parses JSON text into a tree of Json values by recursive descent over a string_view, for
 * checking the command line's output. parse() makes a reader, reads one value and then lets only
 * whitespace follow. value() looks at the first non-space character and reads an object, array,
 * string, literal or number, calling itself for each member. Every helper moves the one shared
 * offset pos_ forward. Any error throws runtime_error naming the offset reached.
 */
#pragma once

// A small JSON reader for checking the command line's output: objects,
// arrays, numbers, strings, booleans and null. Throws on malformed text.
#include <cctype>
#include <cstdlib>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace furnace::testing {

// Only the member that matches kind carries data. Fields live in a std::map, so key order is lost,
// and a repeated key keeps its last value.
struct Json {
    enum class Kind { Null, Bool, Number, String, Array, Object } kind = Kind::Null;
    bool boolean = false;
    double number = 0;
    std::string text;
    std::vector<Json> items;
    std::map<std::string, Json> fields;

    bool has(const std::string& k) const { return kind == Kind::Object && fields.count(k) > 0; }
    // Throws for a missing key, and for any value that is not an object.
    const Json& operator[](const std::string& k) const {
        const auto it = fields.find(k);
        if (kind != Kind::Object || it == fields.end()) throw std::runtime_error("no key " + k);
        return it->second;
    }
    // items.at throws std::out_of_range for an index past the end, and for any value that is not
    // an array.
    const Json& operator[](std::size_t i) const { return items.at(i); }
};

class JsonReader {
public:
    static Json parse(std::string_view s) {
        JsonReader r(s);
        Json v = r.value();
        r.space();
        // Without this check, input such as "1 2" would parse as 1.
        if (r.pos_ != s.size()) r.fail("trailing text");
        return v;
    }

private:
    explicit JsonReader(std::string_view s) : s_(s) {}

    [[noreturn]] void fail(const char* what) const {
        throw std::runtime_error(std::string(what) + " at offset " + std::to_string(pos_));
    }
    void space() {
        while (pos_ < s_.size() && std::isspace(static_cast<unsigned char>(s_[pos_]))) ++pos_;
    }
    char peek() {
        space();
        if (pos_ >= s_.size()) fail("unexpected end");
        return s_[pos_];
    }
    void expect(char c) {
        if (peek() != c) fail("unexpected character");
        ++pos_;
    }
    // Skips no whitespace; value() reaches it only after peek() has skipped it.
    bool literal(std::string_view word) {
        if (s_.substr(pos_, word.size()) != word) return false;
        pos_ += word.size();
        return true;
    }

    Json value() {
        Json v;
        const char c = peek();
        if (c == '{') {
            v.kind = Json::Kind::Object;
            ++pos_;
            if (peek() == '}') {
                ++pos_;
                return v;
            }
            for (;;) {
                const std::string k = string();
                expect(':');
                v.fields[k] = value();
                if (peek() == ',') {
                    ++pos_;
                    continue;
                }
                expect('}');
                return v;
            }
        }
        if (c == '[') {
            v.kind = Json::Kind::Array;
            ++pos_;
            if (peek() == ']') {
                ++pos_;
                return v;
            }
            for (;;) {
                v.items.push_back(value());
                if (peek() == ',') {
                    ++pos_;
                    continue;
                }
                expect(']');
                return v;
            }
        }
        if (c == '"') {
            v.kind = Json::Kind::String;
            v.text = string();
            return v;
        }
        if (literal("true") || literal("false")) {
            v.kind = Json::Kind::Bool;
            // pos_ now sits just past the word: "true" ends in "ue", while "false" has 's' two
            // places back, so this reads false.
            v.boolean = s_[pos_ - 1] == 'e' && s_[pos_ - 2] == 'u';
            return v;
        }
        if (literal("null")) return v;
        // Copied because strtod needs NUL-terminated text. pos_ then moves by the characters
        // consumed, for example 4 for "12.5,".
        const std::string rest(s_.substr(pos_));
        char* end = nullptr;
        v.number = std::strtod(rest.c_str(), &end);
        if (end == rest.c_str()) fail("not a value");
        pos_ += static_cast<std::size_t>(end - rest.c_str());
        v.kind = Json::Kind::Number;
        return v;
    }

    std::string string() {
        expect('"');
        std::string out;
        while (pos_ < s_.size() && s_[pos_] != '"') {
            if (s_[pos_] == '\\') {
                ++pos_;
                if (pos_ >= s_.size()) fail("bad escape");
                const char e = s_[pos_];
                // pos_ += 4 plus the loop's ++pos_ at the bottom step past all four hex digits.
                if (e == 'u') {
                    out += static_cast<char>(
                        std::strtol(std::string(s_.substr(pos_ + 1, 4)).c_str(), nullptr, 16));
                    pos_ += 4;
                } else {
                    // Only n and t are translated; any other escaped character, such as a quote or
                    // a backslash, is kept as itself.
                    out += e == 'n' ? '\n' : e == 't' ? '\t' : e;
                }
            } else {
                out += s_[pos_];
            }
            ++pos_;
        }
        // Unterminated text reaches the end here, and peek() fails with "unexpected end".
        expect('"');
        return out;
    }

    // A view into the caller's text, which must outlive the reader; parse() keeps both within one
    // call.
    std::string_view s_;
    std::size_t pos_ = 0;
};

}  // namespace furnace::testing
