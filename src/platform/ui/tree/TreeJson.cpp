#include "platform/ui/tree/TreeJson.h"

#include <charconv>
#include <cmath>
#include <type_traits>

namespace platform::ui {

namespace {

// A small streaming writer. The JSON library is kept to the foundation layer, and a tree needs
// only objects, arrays, texts and numbers, so the writer is written out here.
class Writer {
public:
    explicit Writer(bool pretty) : pretty_(pretty) {}

    void beginObject() { open('{'); }
    void endObject() { close('}'); }
    void beginArray() { open('['); }
    void endArray() { close(']'); }

    void key(std::string_view k) {
        separate();
        string(k);
        out_ += pretty_ ? ": " : ":";
        afterKey_ = true;
    }

    void value(std::string_view text) {
        separate();
        string(text);
    }
    void value(const char* text) { value(std::string_view(text)); }
    void value(bool b) {
        separate();
        out_ += b ? "true" : "false";
    }
    void value(int n) { value(static_cast<double>(n)); }
    void value(double d) {
        separate();
        if (std::isinf(d)) {
            string(d > 0 ? "infinity" : "-infinity");
            return;
        }
        if (std::isnan(d)) {
            out_ += "null";
            return;
        }
        char buffer[32];
        auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, d);
        out_.append(buffer, end);
    }
    void null() {
        separate();
        out_ += "null";
    }
    template <class T> void value(const std::optional<T>& v) {
        if (v)
            value(*v);
        else
            null();
    }

    template <class T> void field(std::string_view k, const T& v) {
        key(k);
        value(v);
    }

    std::string take() { return std::move(out_); }

private:
    void open(char c) {
        separate();
        out_ += c;
        ++depth_;
        first_ = true;
    }
    void close(char c) {
        --depth_;
        if (!first_) newline();
        out_ += c;
        first_ = false;
    }
    void separate() {
        if (afterKey_) {
            afterKey_ = false;
            return;
        }
        if (!first_) out_ += ',';
        if (depth_ > 0) newline();
        first_ = false;
    }
    void newline() {
        if (!pretty_) return;
        out_ += '\n';
        out_.append(static_cast<std::size_t>(depth_) * 2, ' ');
    }
    void string(std::string_view s) {
        out_ += '"';
        for (unsigned char c : s) {
            switch (c) {
            case '"':
                out_ += "\\\"";
                break;
            case '\\':
                out_ += "\\\\";
                break;
            case '\n':
                out_ += "\\n";
                break;
            case '\r':
                out_ += "\\r";
                break;
            case '\t':
                out_ += "\\t";
                break;
            default:
                if (c < 0x20) {
                    static const char hex[] = "0123456789abcdef";
                    out_ += "\\u00";
                    out_ += hex[c >> 4];
                    out_ += hex[c & 15];
                } else {
                    out_ += static_cast<char>(c);
                }
            }
        }
        out_ += '"';
    }

    bool pretty_;
    std::string out_;
    int depth_ = 0;
    bool first_ = true;
    bool afterKey_ = false;
};

void writeColor(Writer& w, const Color& c) {
    w.beginObject();
    w.field("color", name(c.kind));
    if (c.kind == Color::Kind::sRGB) {
        w.field("red", c.r);
        w.field("green", c.g);
        w.field("blue", c.b);
    }
    w.field("opacity", c.alpha);
    w.endObject();
}

// A hierarchical or background style by name; a colour as an object.
void writeStyle(Writer& w, const ShapeStyle& s) {
    if (s.kind == ShapeStyle::Kind::color)
        writeColor(w, s.color);
    else
        w.value(name(s.kind));
}

void writeNode(Writer& w, const Node& node);

void writeModifier(Writer& w, const Modifier& modifier) {
    w.beginObject();
    w.field("name", name(modifier));
    std::visit(
        [&](const auto& m) {
            using T = std::decay_t<decltype(m)>;
            if constexpr (std::is_same_v<T, FixedFrame>) {
                if (m.width) w.field("width", *m.width);
                if (m.height) w.field("height", *m.height);
                w.field("alignment", name(m.alignment));
            } else if constexpr (std::is_same_v<T, FlexibleFrame>) {
                auto length = [&](const char* k, const std::optional<double>& v) {
                    if (v) w.field(k, *v);
                };
                length("minWidth", m.minWidth);
                length("idealWidth", m.idealWidth);
                length("maxWidth", m.maxWidth);
                length("minHeight", m.minHeight);
                length("idealHeight", m.idealHeight);
                length("maxHeight", m.maxHeight);
                w.field("alignment", name(m.alignment));
            } else if constexpr (std::is_same_v<T, Padding>) {
                w.key("edges");
                w.beginArray();
                if (m.edges.has(Edges::top)) w.value("top");
                if (m.edges.has(Edges::leading)) w.value("leading");
                if (m.edges.has(Edges::bottom)) w.value("bottom");
                if (m.edges.has(Edges::trailing)) w.value("trailing");
                w.endArray();
                w.field("amount", m.amount);
            } else if constexpr (std::is_same_v<T, FontModifier>) {
                if (m.font.style)
                    w.field("style", name(*m.font.style));
                else
                    w.field("size", m.font.size);
                if (m.font.fontWeight) w.field("weight", name(*m.font.fontWeight));
                w.field("pointSize", m.font.pointSize());
            } else if constexpr (std::is_same_v<T, ForegroundStyle> || std::is_same_v<T, Fill>) {
                w.key("style");
                writeStyle(w, m.style);
            } else if constexpr (std::is_same_v<T, StrokeBorder>) {
                w.key("style");
                writeStyle(w, m.style);
                w.field("lineWidth", m.lineWidth);
            } else if constexpr (std::is_same_v<T, Background> || std::is_same_v<T, Overlay>) {
                w.field("alignment", name(m.alignment));
                w.key("view");
                writeNode(w, *m.view);
            } else if constexpr (std::is_same_v<T, Offset>) {
                w.field("x", m.x);
                w.field("y", m.y);
            } else if constexpr (std::is_same_v<T, LineLimit>) {
                w.field("lines", m.lines);
            } else if constexpr (std::is_same_v<T, MinimumScaleFactor>) {
                w.field("factor", m.factor);
            } else if constexpr (std::is_same_v<T, MultilineTextAlignment>) {
                w.field("alignment", name(m.alignment));
            } else if constexpr (std::is_same_v<T, LayoutPriority>) {
                w.field("priority", m.priority);
            } else if constexpr (std::is_same_v<T, Transition>) {
                if (m.kind == Transition::Kind::opacity) {
                    w.field("transition", "opacity");
                } else {
                    w.field("transition", "opacity+scale");
                    w.field("scale", m.scale);
                    w.field("anchor", "center");
                }
            } else if constexpr (std::is_same_v<T, WidgetURL>) {
                w.field("url", m.url);
            } else if constexpr (std::is_same_v<T, WidgetAccentable>) {
                w.field("accentable", m.accentable);
            } else if constexpr (std::is_same_v<T, ContainerBackground>) {
                w.field("placement", "widget");
                w.key("style");
                writeStyle(w, m.style);
            } else if constexpr (std::is_same_v<T, ContentShape>) {
                w.field("shape", "Rectangle");
            } else if constexpr (std::is_same_v<T, ButtonStyle>) {
                w.field("style", "PlainButtonStyle");
            }
        },
        modifier);
    w.endObject();
}

void writeElement(Writer& w, const Element& element) {
    std::visit(
        [&](const auto& e) {
            using T = std::decay_t<decltype(e)>;
            if constexpr (std::is_same_v<T, VStackValues> || std::is_same_v<T, HStackValues>) {
                w.field("alignment", name(e.alignment));
                w.field("spacing", e.spacing);
            } else if constexpr (std::is_same_v<T, ZStackValues>) {
                w.field("alignment", name(e.alignment));
            } else if constexpr (std::is_same_v<T, SpacerValues>) {
                w.field("minLength", e.minLength);
            } else if constexpr (std::is_same_v<T, TextValues>) {
                w.field("text", e.text);
                w.field("verbatim", e.verbatim);
                if (!e.verbatim) {
                    w.field("format", e.format);
                    w.key("arguments");
                    w.beginArray();
                    for (auto& a : e.arguments)
                        w.value(a);
                    w.endArray();
                }
            } else if constexpr (std::is_same_v<T, ImageValues>) {
                w.field("symbol", e.symbol);
            } else if constexpr (std::is_same_v<T, RoundedRectangleValues>) {
                w.field("cornerRadius", e.cornerRadius);
                w.field("style", name(e.style));
            } else if constexpr (std::is_same_v<T, CapsuleValues>) {
                w.field("style", name(e.style));
            } else if constexpr (std::is_same_v<T, ForEachValues>) {
                w.key("ids");
                w.beginArray();
                for (auto& id : e.ids)
                    w.value(id);
                w.endArray();
            } else if constexpr (std::is_same_v<T, LinkValues>) {
                w.field("url", e.url);
            } else if constexpr (std::is_same_v<T, ButtonValues>) {
                w.key("intent");
                w.beginObject();
                w.field("type", e.intent.type);
                for (auto& [k, v] : e.intent.parameters)
                    w.field(k, v);
                w.endObject();
            }
        },
        element);
}

void writeNode(Writer& w, const Node& node) {
    w.beginObject();
    w.field("view", node.viewName());
    if (!node.component.empty()) w.field("component", node.component);
    writeElement(w, node.element);
    w.key("modifiers");
    w.beginArray();
    for (auto& m : node.modifiers)
        writeModifier(w, m);
    w.endArray();
    w.key("children");
    w.beginArray();
    for (auto& child : node.children)
        writeNode(w, *child);
    w.endArray();
    w.endObject();
}

} // namespace

std::string treeJson(const Node& root, bool pretty) {
    Writer w(pretty);
    writeNode(w, root);
    return w.take();
}

} // namespace platform::ui
