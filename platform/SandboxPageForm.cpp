/*
 * Scans an HTML page from left to right, without building a tree, and collects one known form, its
 * hidden fields and three texts; the encoder and the address builder then serve to post that form.
 * parseSandboxPage goes from one '<' to the next, lets readTag take opening tags apart and tracks
 * whether it is inside the form. Tag and attribute names are lower-cased, while ids must match in
 * case. A page yields a form only if both post targets pass isLocalPath, which urlOnSameHost
 * applies again.
 */
#include "platform/SandboxPageForm.h"

#include <cctype>
#include <map>

namespace platform {
namespace {

constexpr const char* kFormId = "sandbox-payment";

struct Tag {
    std::string name;  // lower case
    std::map<std::string, std::string> attributes;
    size_t end = 0;    // just past '>'
};

std::string lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// The five entities the service writes, and numeric ones below 128.
std::string decodeEntities(std::string_view text) {
    static const std::pair<const char*, char> named[] = {{"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}};
    std::string out;
    // One pass, with the output never read again: "&amp;lt;" therefore becomes "&lt;" and not '<'.
    // Whatever matches no entity is copied as it stands.
    for (size_t at = 0; at < text.size();) {
        bool replaced = false;
        if (text[at] == '&') {
            for (const auto& [entity, c] : named) {
                const std::string_view e(entity);
                if (text.substr(at, e.size()) == e) {
                    out += c;
                    at += e.size();
                    replaced = true;
                    break;
                }
            }
            if (!replaced && text.substr(at, 2) == "&#") {
                size_t semicolon = text.find(';', at);
                int value = 0;
                // Allows one to four digits: in "&#39;" the semicolon is 4 past the '&'. The cap
                // keeps value well within int, and a hexadecimal form such as "&#x27;" fails on
                // the 'x' and is left as text.
                bool digits = semicolon != std::string_view::npos && semicolon > at + 2 && semicolon - at <= 6;
                for (size_t i = at + 2; digits && i < semicolon; ++i) {
                    digits = text[i] >= '0' && text[i] <= '9';
                    value = value * 10 + (text[i] - '0');
                }
                if (digits && value > 0 && value < 128) {
                    out += static_cast<char>(value);
                    at = semicolon + 1;
                    replaced = true;
                }
            }
        }
        if (!replaced) out += text[at++];
    }
    return out;
}

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

// The tag starting at `at` (a '<'); none for a closing tag, a comment or a broken tag.
std::optional<Tag> readTag(std::string_view html, size_t at) {
    size_t i = at + 1;
    size_t nameStart = i;
    while (i < html.size() && std::isalpha(static_cast<unsigned char>(html[i]))) ++i;
    // Closing tags and comments end here, as '/' and '!' are not letters.
    if (i == nameStart) return std::nullopt;
    Tag tag;
    tag.name = lower(html.substr(nameStart, i - nameStart));
    for (;;) {
        while (i < html.size() && (isSpace(html[i]) || html[i] == '/')) ++i;
        if (i >= html.size()) return std::nullopt;
        if (html[i] == '>') {
            tag.end = i + 1;
            return tag;
        }
        const size_t attributeStart = i;
        while (i < html.size() && !isSpace(html[i]) && html[i] != '=' && html[i] != '>' && html[i] != '/') ++i;
        std::string name = lower(html.substr(attributeStart, i - attributeStart));
        std::string value;
        if (i < html.size() && html[i] == '=') {
            ++i;
            if (i < html.size() && (html[i] == '"' || html[i] == '\'')) {
                const char quote = html[i++];
                const size_t close = html.find(quote, i);
                if (close == std::string_view::npos) return std::nullopt;
                value = decodeEntities(html.substr(i, close - i));
                i = close + 1;
            } else {
                // An unquoted value runs to a space or '>', so the slashes of a path stay in it.
                const size_t valueStart = i;
                while (i < html.size() && !isSpace(html[i]) && html[i] != '>') ++i;
                value = decodeEntities(html.substr(valueStart, i - valueStart));
            }
        }
        if (name.empty()) {
            ++i;  // a stray character: skip it
            continue;
        }
        // emplace keeps the first of two attributes with the same name, as browsers do.
        tag.attributes.emplace(std::move(name), std::move(value));
    }
}

std::string attribute(const Tag& tag, const char* name) {
    const auto found = tag.attributes.find(name);
    return found != tag.attributes.end() ? found->second : std::string();
}

// An absolute path of one leading slash, free of anything that could leave the host.
bool isLocalPath(const std::string& path) {
    // Two leading slashes would name another host to a browser, and the backslash is refused below
    // because browsers read it as a slash. A bare "/" is too short to pass.
    if (path.size() < 2 || path[0] != '/' || path[1] == '/') return false;
    for (char c : path) {
        if (c == '\\' || static_cast<unsigned char>(c) <= ' ' || c == 0x7f) return false;
    }
    return true;
}

}  // namespace

std::optional<SandboxPageForm> parseSandboxPage(std::string_view html) {
    SandboxPageForm form;
    bool inForm = false;
    bool formSeen = false;
    // When readTag fails, the search goes on just after this '<'. After a tag that was read, at
    // moves to its '>', so a '<' inside a quoted value is not taken for a tag.
    for (size_t at = html.find('<'); at != std::string_view::npos; at = html.find('<', at + 1)) {
        if (inForm && lower(html.substr(at, 7)) == "</form>") {
            inForm = false;
            continue;
        }
        std::optional<Tag> tag = readTag(html, at);
        if (!tag) continue;
        const std::string id = attribute(*tag, "id");
        if (tag->name == "form" && id == kFormId && !formSeen) {
            formSeen = inForm = true;
            form.confirmAction = attribute(*tag, "action");
        } else if (inForm && tag->name == "input" && lower(attribute(*tag, "type")) == "hidden") {
            form.fields.emplace_back(attribute(*tag, "name"), attribute(*tag, "value"));
        } else if (inForm && tag->name == "button" && id == "cancel") {
            form.cancelAction = attribute(*tag, "formaction");
        } else if (id == "order-item" || id == "order-price" || id == "order-payer") {
            // These texts are taken inside the form or outside it, and run to the next '<'. With
            // no '<' left the text is empty, and a later element with the same id replaces the
            // earlier text.
            const size_t close = html.find('<', tag->end);
            std::string text = decodeEntities(html.substr(tag->end, close == std::string_view::npos ? 0 : close - tag->end));
            (id == "order-item" ? form.item : id == "order-price" ? form.price : form.payer) = std::move(text);
        }
        at = tag->end - 1;
    }
    // Missing texts do not make the page unusable; a form without hidden fields or with a bad path
    // does.
    if (!formSeen || form.fields.empty() || !isLocalPath(form.confirmAction) || !isLocalPath(form.cancelAction)) {
        return std::nullopt;
    }
    return form;
}

std::string formEncode(const FormFields& fields) {
    static const char* const kHex = "0123456789ABCDEF";
    std::string out;
    for (const auto& [name, value] : fields) {
        // Each pair writes at least its '=', so an empty out means that this is the first pair.
        if (!out.empty()) out += '&';
        for (const std::string* part : {&name, &value}) {
            // unsigned char keeps the high nibble between 0 and 15 for bytes above 0x7f: 0xE5
            // becomes %E5. A space becomes %20, not '+'.
            for (unsigned char c : *part) {
                if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
                    out += static_cast<char>(c);
                } else {
                    out += '%';
                    out += kHex[c >> 4];
                    out += kHex[c & 0x0f];
                }
            }
            if (part == &name) out += '=';
        }
    }
    return out;
}

std::string urlOnSameHost(const std::string& pageUrl, const std::string& path) {
    if (!isLocalPath(path)) return {};
    const size_t scheme = pageUrl.find("://");
    if (scheme == std::string::npos || scheme == 0) return {};
    // With no path, query or fragment, hostEnd is npos and substr takes the whole address.
    const size_t hostEnd = pageUrl.find_first_of("/?#", scheme + 3);
    const std::string origin = pageUrl.substr(0, hostEnd);
    if (origin.size() <= scheme + 3) return {};
    return origin + path;
}

}  // namespace platform
