#include "odds_report/messages.h"

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <system_error>
#include <vector>

namespace furnace::odds {
namespace {

// A compiled catalogue (GNU .mo): a header of 32-bit words, then two tables
// of (length, offset) pairs, one for the original texts and one for their
// translations, in the byte order the magic number shows.
class MoReader {
public:
    // The magic is read low byte first; it matches the gettext magic directly when the file has
    // that byte order and the byte-reversed value when it has the other, and swapped_ then governs
    // every later word. Any other first word throws, as does a file shorter than four bytes.
    explicit MoReader(std::string bytes) : bytes_(std::move(bytes)) {
        const std::uint32_t magic = word(0, false);
        if (magic == 0x950412deU) {
            swapped_ = false;
        } else if (magic == 0xde120495U) {
            swapped_ = true;
        } else {
            throw std::runtime_error("not a compiled message catalogue");
        }
    }

    // Header words at bytes 8, 12 and 16 give the entry count and the offsets of the original and
    // translated tables; entry i sits 8*i bytes into each, its length then its offset. A key seen
    // twice keeps the later translation.
    std::unordered_map<std::string, std::string> texts() const {
        const std::uint32_t count = word(8), originals = word(12), translations = word(16);
        std::unordered_map<std::string, std::string> out;
        out.reserve(count);
        for (std::uint32_t i = 0; i < count; ++i) {
            std::string original = text(originals + 8 * i);
            if (original.empty()) continue;  // the catalogue's own header
            // A plural entry: the singular is the key, the first form the text.
            const std::string translated = text(translations + 8 * i);
            // Cutting at the first zero keeps only a plural entry's singular key and first form;
            // for an ordinary entry find returns npos and substr keeps the whole text.
            out[original.substr(0, original.find('\0'))] = translated.substr(0, translated.find('\0'));
        }
        return out;
    }

private:
    std::uint32_t word(std::size_t at) const { return word(at, swapped_); }
    // Bounds are checked before any byte is read; swapped assembles the four bytes high byte first
    // instead of low byte first.
    std::uint32_t word(std::size_t at, bool swapped) const {
        if (at + 4 > bytes_.size()) throw std::runtime_error("message catalogue cut short");
        std::uint32_t w = 0;
        for (std::size_t k = 0; k < 4; ++k) {
            const auto byte = static_cast<std::uint32_t>(static_cast<unsigned char>(bytes_[at + k]));
            w |= swapped ? byte << (8 * (3 - k)) : byte << (8 * k);
        }
        return w;
    }
    // The check is written as length > size - offset, after offset <= size, so it cannot overflow
    // the way offset + length could.
    std::string text(std::size_t entry) const {
        const std::size_t length = word(entry), offset = word(entry + 4);
        if (offset > bytes_.size() || length > bytes_.size() - offset)
            throw std::runtime_error("message catalogue cut short");
        return bytes_.substr(offset, length);
    }

    std::string bytes_;
    bool swapped_ = false;
};

// Gettext's separator between a context and the text it qualifies.
constexpr char kContextSeparator = '\x04';

// Matches "C", "POSIX" and any name starting with "C.", such as "C.UTF-8".
bool isCLocale(std::string_view locale) {
    return locale == "C" || locale == "POSIX" || locale.rfind("C.", 0) == 0;
}

// An entry such as zh_CN.UTF-8, zh_SG, zh or en_GB@euro: its language and
// region (Traditional Chinese regions have no catalogue here).
std::optional<Language> languageOf(std::string_view entry) {
    // Worked case: "zh_CN.UTF-8" is cut at the '.' to "zh_CN", giving language "zh" and region
    // "CN", hence Chinese; "en_GB@euro" gives English; "zh_TW" or "fr_FR" give no language, so the
    // caller tries the next entry.
    entry = entry.substr(0, entry.find_first_of(".@"));
    const std::string_view language = entry.substr(0, entry.find('_'));
    const std::string_view region =
        entry.find('_') == std::string_view::npos ? std::string_view() : entry.substr(entry.find('_') + 1);
    if (language == "en") return Language::English;
    if (language == "zh" && (region.empty() || region == "CN" || region == "SG" || region == "Hans"))
        return Language::Chinese;
    return std::nullopt;
}

// English yields an empty folder name, but catalogueFile returns before looking one up for
// English.
std::string_view catalogueLocale(Language language) { return language == Language::Chinese ? "zh_CN" : ""; }

// Relies on Linux's /proc/self/exe; when the link cannot be read the result is an empty path and
// localeFolders then offers no folders.
std::filesystem::path runningProgramFolder() {
    std::error_code error;
    const auto program = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : program.parent_path();
}

std::vector<std::filesystem::path> localeFolders() {
    // A set, non-empty FURNACE_LOCALEDIR is the only folder searched; the two paths relative to
    // the program are then not tried.
    if (const char* dir = std::getenv("FURNACE_LOCALEDIR"); dir != nullptr && *dir != '\0') return {dir};
    const auto folder = runningProgramFolder();
    if (folder.empty()) return {};
    return {folder / ".." / "share" / "locale", folder / ".." / ".." / "share" / "locale"};
}

std::filesystem::path catalogueIn(const std::filesystem::path& localeFolder, Language language) {
    return localeFolder / catalogueLocale(language) / "LC_MESSAGES" / (std::string(kCatalogueDomain) + ".mo");
}

}  // namespace

// Throws when the file cannot be opened, its size cannot be taken or fewer bytes than that size
// are read; MoReader throws in turn on a bad magic or a table that points past the end.
Messages Messages::fromFile(const std::filesystem::path& file, Language language) {
    std::ifstream in(file, std::ios::binary);
    std::error_code error;
    const auto size = std::filesystem::file_size(file, error);
    std::string bytes(error ? 0 : size, '\0');
    if (!in || error || !in.read(bytes.data(), static_cast<std::streamsize>(bytes.size())))
        throw std::runtime_error("cannot read the message catalogue " + file.string());
    Messages m;
    m.language_ = language;
    m.texts_ = MoReader(std::move(bytes)).texts();
    return m;
}

const char* Messages::operator()(const char* text) const {
    const auto it = texts_.find(text);
    // An empty translation counts as none, as in gettext, so untranslated entries still show their
    // English text.
    return it == texts_.end() || it->second.empty() ? text : it->second.c_str();
}

const char* Messages::operator()(const char* context, const char* text) const {
    // Context entries are stored under "context\x04text", so the lookup builds that same key.
    const auto it = texts_.find(std::string(context) + kContextSeparator + text);
    return it == texts_.end() || it->second.empty() ? text : it->second.c_str();
}

std::optional<std::filesystem::path> catalogueFile(Language language) {
    if (language == Language::English) return std::nullopt;
    for (const auto& folder : localeFolders()) {
        const auto file = catalogueIn(folder, language);
        if (std::filesystem::is_regular_file(file)) return file;
    }
    return std::nullopt;
}

// English never touches the file system. For Chinese the error lists each path tried, one per
// line, or says "it nowhere" when localeFolders returned no folder at all.
Messages messagesFor(Language language) {
    if (language == Language::English) return {};
    if (const auto file = catalogueFile(language)) return Messages::fromFile(*file, language);
    std::string looked;
    for (const auto& folder : localeFolders()) looked += "\n  " + catalogueIn(folder, language).string();
    throw std::runtime_error("the Chinese message catalogue is missing; looked for" +
                             (looked.empty() ? std::string(" it nowhere") : looked));
}

Language languageFromEnvironment(const std::function<const char*(const char*)>& env) {
    const auto value = [&](const char* name) {
        const char* v = env(name);
        return v == nullptr ? std::string_view() : std::string_view(v);
    };
    std::string_view locale;
    // The first non-empty variable wins; an empty value is treated like an unset one.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        locale = value(name);
        if (!locale.empty()) break;
    }
    if (locale.empty() || isCLocale(locale)) return Language::English;
    // LANGUAGE is consulted only once the locale is not C or POSIX, and then its entries are tried
    // left to right: with LANG=fr_FR.UTF-8 and LANGUAGE=fr:zh_CN, "fr" is passed over and "zh_CN"
    // gives Chinese. When no entry is recognised the answer is English.
    std::string_view list = value("LANGUAGE");
    if (list.empty()) list = locale;
    while (!list.empty()) {
        const std::size_t colon = list.find(':');
        if (const auto language = languageOf(list.substr(0, colon))) return *language;
        list = colon == std::string_view::npos ? std::string_view() : list.substr(colon + 1);
    }
    return Language::English;
}

Language languageFromEnvironment() {
    // The real environment, read through getenv.
    return languageFromEnvironment([](const char* name) { return std::getenv(name); });
}

}  // namespace furnace::odds
