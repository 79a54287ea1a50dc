// Draws the program's pictures: the splash and goodbye chalkboards as 256-colour
// uncompressed BMP files and the program icon (32 x 32 and 16 x 16, 16 colours
// each) as an ICO file. The output is the same on every run, so the committed
// files under resources/ can be remade and compared.
//
//   make_bitmaps <splash.bmp> <goodbye.bmp> <icon.ico>
#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

struct rgb {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    bool operator==(const rgb&) const = default;
};

constexpr rgb teal{0, 128, 128};
constexpr rgb wood{139, 90, 43};
constexpr rgb wood_dark{106, 66, 30};
constexpr rgb wood_light{166, 113, 60};
constexpr rgb wood_edge{70, 42, 18};
constexpr rgb ledge{173, 216, 230};
constexpr rgb ledge_light{210, 236, 244};
constexpr rgb ledge_dark{118, 168, 188};
constexpr rgb chalk_white{250, 250, 245};
constexpr rgb chalk_white_shade{214, 214, 206};
constexpr rgb chalk_yellow{250, 228, 80};
constexpr rgb chalk_yellow_shade{214, 190, 46};
constexpr rgb eraser_grey{150, 150, 150};
constexpr rgb eraser_light{186, 186, 186};
constexpr rgb eraser_felt{88, 88, 88};
constexpr rgb board_shadow{0, 96, 96};
constexpr rgb black{0, 0, 0};

// A picture of palette indexes, row 0 at the top.
class canvas {
public:
    canvas(int width, int height, std::size_t palette_limit)
        : width_(width), height_(height), limit_(palette_limit), pixels_(static_cast<std::size_t>(width * height)) {}

    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<rgb>& palette() const { return palette_; }
    std::uint8_t at(int x, int y) const { return pixels_[static_cast<std::size_t>(y * width_ + x)]; }

    void set(int x, int y, rgb colour) {
        if (x < 0 || y < 0 || x >= width_ || y >= height_) {
            return;
        }
        pixels_[static_cast<std::size_t>(y * width_ + x)] = index_of(colour);
    }

    void fill(int left, int top, int width, int height, rgb colour) {
        for (int y = top; y < top + height; ++y) {
            for (int x = left; x < left + width; ++x) {
                set(x, y, colour);
            }
        }
    }

private:
    std::uint8_t index_of(rgb colour) {
        for (std::size_t i = 0; i < palette_.size(); ++i) {
            if (palette_[i] == colour) {
                return static_cast<std::uint8_t>(i);
            }
        }
        if (palette_.size() == limit_) {
            throw std::runtime_error("palette full");
        }
        palette_.push_back(colour);
        return static_cast<std::uint8_t>(palette_.size() - 1);
    }

    int width_;
    int height_;
    std::size_t limit_;
    std::vector<std::uint8_t> pixels_;
    std::vector<rgb> palette_;
};

// Wood grain that runs along a frame piece: a few darker and lighter streaks
// whose place wanders slowly along the piece.
rgb grain(int along, int across) {
    const int wobble = ((along / 37) * 7 + (along / 11) % 3) % 5;
    const int streak = (across + wobble) % 9;
    if (streak == 0) {
        return wood_dark;
    }
    if (streak == 4 && (along / 23) % 3 != 0) {
        return wood_light;
    }
    return wood;
}

struct board_layout {
    int width;
    int height;
    int frame;  // the wooden frame's width
    int ledge;  // the chalk ledge between the board and the bottom frame
    int chalk_length;
    int chalk_thickness;
    int eraser_width;
    int eraser_height;
};

// A teal board in a mitred wooden frame, the ledge along the bottom carrying a
// white and a yellow stick of chalk at the left and an eraser at the right.
canvas chalkboard(const board_layout& layout) {
    canvas picture(layout.width, layout.height, 256);
    const int w = layout.width;
    const int h = layout.height;
    const int f = layout.frame;
    const int bottom_top = h - f;
    const int ledge_top = bottom_top - layout.ledge;

    // Frame: each pixel belongs to the nearest edge, which mitres the corners.
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const int to_left = x;
            const int to_right = w - 1 - x;
            const int to_top = y;
            const int to_bottom = h - 1 - y;
            const bool in_frame = to_left < f || to_right < f || to_top < f || y >= ledge_top;
            if (!in_frame) {
                continue;
            }
            const int to_side = std::min(to_left, to_right);
            const bool horizontal_piece = (to_top < f && to_top <= to_side) || (to_bottom < f && to_bottom <= to_side);
            picture.set(x, y, horizontal_piece ? grain(x, y) : grain(y, x));
        }
    }
    // A dark line round the outside and along the board's edge gives depth.
    for (int x = 0; x < w; ++x) {
        picture.set(x, 0, wood_edge);
        picture.set(x, h - 1, wood_edge);
    }
    for (int y = 0; y < h; ++y) {
        picture.set(0, y, wood_edge);
        picture.set(w - 1, y, wood_edge);
    }

    // The board, with the frame's shadow along its top and left edges.
    picture.fill(f, f, w - 2 * f, ledge_top - f, teal);
    picture.fill(f, f, w - 2 * f, 2, board_shadow);
    picture.fill(f, f, 2, ledge_top - f, board_shadow);
    picture.fill(f - 1, f - 1, w - 2 * f + 2, 1, wood_edge);
    picture.fill(f - 1, f - 1, 1, ledge_top - f + 1, wood_edge);
    picture.fill(w - f, f - 1, 1, ledge_top - f + 1, wood_edge);

    // The ledge: lit on top, shaded underneath, reaching across the frame.
    picture.fill(f / 2, ledge_top, w - f, layout.ledge, ledge);
    picture.fill(f / 2, ledge_top, w - f, 2, ledge_light);
    picture.fill(f / 2, bottom_top - 2, w - f, 2, ledge_dark);
    picture.fill(f / 2, ledge_top, 1, layout.ledge, ledge_dark);
    picture.fill(w - f / 2 - 1, ledge_top, 1, layout.ledge, ledge_dark);

    // Two sticks of chalk lying on the ledge at the left.
    const int chalk_top = ledge_top - layout.chalk_thickness + 2;
    const auto stick = [&](int left, int length, rgb colour, rgb shade) {
        picture.fill(left + 1, chalk_top, length - 2, layout.chalk_thickness, colour);
        picture.fill(left, chalk_top + 1, length, layout.chalk_thickness - 2, colour);
        picture.fill(left + 1, chalk_top + layout.chalk_thickness - 2, length - 2, 2, shade);
    };
    const int first_chalk = f + layout.chalk_length / 2;
    stick(first_chalk, layout.chalk_length, chalk_white, chalk_white_shade);
    stick(first_chalk + layout.chalk_length + layout.chalk_length / 3, layout.chalk_length * 4 / 5, chalk_yellow,
          chalk_yellow_shade);

    // The eraser at the right: a grey block on a dark felt pad.
    const int eraser_left = w - f - layout.eraser_width - layout.chalk_length / 2;
    const int eraser_top = ledge_top + 3 - layout.eraser_height;
    const int felt = layout.eraser_height / 3;
    picture.fill(eraser_left, eraser_top, layout.eraser_width, layout.eraser_height - felt, eraser_grey);
    picture.fill(eraser_left, eraser_top, layout.eraser_width, 2, eraser_light);
    picture.fill(eraser_left + 2, eraser_top + layout.eraser_height - felt, layout.eraser_width - 4, felt, eraser_felt);
    return picture;
}

void put16(std::vector<std::uint8_t>& out, std::uint32_t value) {
    out.push_back(static_cast<std::uint8_t>(value & 0xFFU));
    out.push_back(static_cast<std::uint8_t>((value >> 8) & 0xFFU));
}

void put32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    put16(out, value & 0xFFFFU);
    put16(out, value >> 16);
}

void put_info_header(std::vector<std::uint8_t>& out, int width, int height, int bits, std::uint32_t image_bytes,
                     std::uint32_t colours) {
    put32(out, 40);
    put32(out, static_cast<std::uint32_t>(width));
    put32(out, static_cast<std::uint32_t>(height));
    put16(out, 1);
    put16(out, static_cast<std::uint32_t>(bits));
    put32(out, 0);  // no compression
    put32(out, image_bytes);
    put32(out, 3780);  // 96 dots per inch
    put32(out, 3780);
    put32(out, colours);
    put32(out, 0);
}

void put_palette(std::vector<std::uint8_t>& out, const std::vector<rgb>& palette, std::size_t entries) {
    for (std::size_t i = 0; i < entries; ++i) {
        const rgb colour = i < palette.size() ? palette[i] : black;
        out.push_back(colour.blue);
        out.push_back(colour.green);
        out.push_back(colour.red);
        out.push_back(0);
    }
}

std::size_t row_bytes(int width, int bits) { return static_cast<std::size_t>((width * bits + 31) / 32 * 4); }

std::vector<std::uint8_t> bmp_file(const canvas& picture) {
    const std::size_t stride = row_bytes(picture.width(), 8);
    const auto image_bytes = static_cast<std::uint32_t>(stride * static_cast<std::size_t>(picture.height()));
    const std::uint32_t offset = 14 + 40 + 256 * 4;
    std::vector<std::uint8_t> out;
    out.push_back('B');
    out.push_back('M');
    put32(out, offset + image_bytes);
    put32(out, 0);
    put32(out, offset);
    put_info_header(out, picture.width(), picture.height(), 8, image_bytes, 256);
    put_palette(out, picture.palette(), 256);
    for (int y = picture.height() - 1; y >= 0; --y) {
        const std::size_t start = out.size();
        for (int x = 0; x < picture.width(); ++x) {
            out.push_back(picture.at(x, y));
        }
        out.resize(start + stride, 0);
    }
    return out;
}

// A small chalkboard with a tick in chalk: transparent above and below.
struct icon_image {
    canvas picture;
    std::vector<bool> transparent;
};

icon_image icon_chalkboard(int size) {
    icon_image icon{canvas(size, size, 16), std::vector<bool>(static_cast<std::size_t>(size * size), true)};
    canvas& picture = icon.picture;
    picture.set(0, 0, black);  // index 0 stays black under the transparent pixels
    const int top = size / 8;
    const int bottom = size - size / 8;  // one past the last row
    const int f = size / 10 + 1;
    for (int y = top; y < bottom; ++y) {
        for (int x = 0; x < size; ++x) {
            icon.transparent[static_cast<std::size_t>(y * size + x)] = false;
            const bool edge = x == 0 || x == size - 1 || y == top || y == bottom - 1;
            picture.set(x, y, edge ? wood_edge : wood);
        }
    }
    const int ledge_top = bottom - f - std::max(1, size / 16);
    picture.fill(f, top + f, size - 2 * f, ledge_top - top - f, teal);
    picture.fill(1, ledge_top, size - 2, std::max(1, size / 16), ledge);

    // The tick: a short stroke down to the right, then a long one up.
    const int thickness = size >= 32 ? 2 : 1;
    const int base_x = size * 3 / 8;
    const int base_y = ledge_top - 1 - size / 8;
    for (int i = 0; i <= size / 8; ++i) {
        picture.fill(base_x - i, base_y - i, thickness, thickness, chalk_white);
    }
    for (int i = 0; i <= size * 3 / 8 && base_y - i >= top + f + 1; ++i) {
        picture.fill(base_x + i, base_y - i, thickness, thickness, chalk_white);
    }
    // A yellow stick of chalk on the ledge.
    picture.fill(size - f - size / 4 - 1, ledge_top - 1, size / 4, std::max(1, size / 16) + 1, chalk_yellow);
    return icon;
}

std::vector<std::uint8_t> icon_entry_image(const icon_image& icon) {
    const canvas& picture = icon.picture;
    const int size = picture.width();
    const std::size_t colour_stride = row_bytes(size, 4);
    const std::size_t mask_stride = row_bytes(size, 1);
    const auto image_bytes = static_cast<std::uint32_t>((colour_stride + mask_stride) * static_cast<std::size_t>(size));
    std::vector<std::uint8_t> out;
    // The height counts the colour rows and the mask rows together.
    put_info_header(out, size, size * 2, 4, image_bytes, 16);
    put_palette(out, picture.palette(), 16);
    for (int y = size - 1; y >= 0; --y) {
        const std::size_t start = out.size();
        for (int x = 0; x < size; x += 2) {
            const int left = picture.at(x, y);
            const int right = x + 1 < size ? picture.at(x + 1, y) : 0;
            out.push_back(static_cast<std::uint8_t>((left << 4) | right));
        }
        out.resize(start + colour_stride, 0);
    }
    for (int y = size - 1; y >= 0; --y) {
        std::vector<std::uint8_t> row(mask_stride, 0);
        for (int x = 0; x < size; ++x) {
            if (icon.transparent[static_cast<std::size_t>(y * size + x)]) {
                row[static_cast<std::size_t>(x / 8)] |= static_cast<std::uint8_t>(0x80U >> (x % 8));
            }
        }
        out.insert(out.end(), row.begin(), row.end());
    }
    return out;
}

std::vector<std::uint8_t> ico_file(const std::vector<icon_image>& icons) {
    std::vector<std::vector<std::uint8_t>> images;
    for (const icon_image& icon : icons) {
        images.push_back(icon_entry_image(icon));
    }
    std::vector<std::uint8_t> out;
    put16(out, 0);
    put16(out, 1);  // icon
    put16(out, static_cast<std::uint32_t>(icons.size()));
    std::uint32_t offset = 6 + 16 * static_cast<std::uint32_t>(icons.size());
    for (std::size_t i = 0; i < icons.size(); ++i) {
        const int size = icons[i].picture.width();
        out.push_back(static_cast<std::uint8_t>(size));
        out.push_back(static_cast<std::uint8_t>(size));
        out.push_back(16);  // colours
        out.push_back(0);
        put16(out, 1);  // planes
        put16(out, 4);  // bits per pixel
        put32(out, static_cast<std::uint32_t>(images[i].size()));
        put32(out, offset);
        offset += static_cast<std::uint32_t>(images[i].size());
    }
    for (const auto& image : images) {
        out.insert(out.end(), image.begin(), image.end());
    }
    return out;
}

bool write_file(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    file.close();
    if (!file) {
        std::cerr << "make_bitmaps: cannot write " << path << '\n';
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: make_bitmaps <splash.bmp> <goodbye.bmp> <icon.ico>\n";
        return 2;
    }
    const board_layout splash{536, 284, 24, 18, 40, 8, 64, 16};
    const board_layout goodbye{640, 339, 30, 10, 48, 9, 76, 18};
    const bool written = write_file(argv[1], bmp_file(chalkboard(splash))) &&
                         write_file(argv[2], bmp_file(chalkboard(goodbye))) &&
                         write_file(argv[3], ico_file({icon_chalkboard(32), icon_chalkboard(16)}));
    return written ? 0 : 1;
}
