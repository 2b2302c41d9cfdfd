#pragma once
// A throw-away folder for one test, removed with everything in it. Tests fill
// it with data files they write themselves (so each case shows its data next
// to its expectations), plain pictures of chosen sizes and colours, copies of
// a tiny committed picture where only names matter, and copies of or links
// to other files. A folder that was the engine's resource folder stops being
// it when it goes, so later tests do not look into a folder that is gone.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "cocos2d/Color3B.h"
#include "cocos2d/FileUtils.h"
#include "cocos2d/testing/Headless.h"

#include "Paths.h"

namespace testsupport {

class ResourceFolder {
public:
    // A fresh folder under the system's temporary folder, or under `parent`.
    explicit ResourceFolder(const std::filesystem::path& parent = std::filesystem::temp_directory_path()) {
        std::string pattern = (parent / "puddlestep-test-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("cannot make a folder in " + parent.string());
        }
        root_ = pattern;
    }
    ~ResourceFolder() {
        cocos2d::FileUtils* files = cocos2d::FileUtils::getInstance();
        if (files->getResourceRoot() == path()) files->setResourceRoot("");
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }
    ResourceFolder(const ResourceFolder&) = delete;
    ResourceFolder& operator=(const ResourceFolder&) = delete;

    std::string path() const { return root_.string(); }
    // The full path of `relativePath` inside the folder.
    std::string file(const std::string& relativePath) const { return (root_ / relativePath).string(); }

    // Writes `content` byte for byte (carriage returns stay); false when the
    // file could not be written.
    bool write(const std::string& relativePath, const std::string& content) const {
        std::ofstream out(prepare(relativePath), std::ios::binary);
        out << content;
        return out.good();
    }

    // A `width` × `height` PNG of one colour; `alpha` 255 is opaque.
    bool writeImage(const std::string& relativePath, int width, int height,
                    const cocos2d::Color3B& color = cocos2d::Color3B::WHITE, std::uint8_t alpha = 255) const {
        return writeImage(relativePath, width, height, color, color, width, alpha);
    }
    // An opaque PNG whose first `split` columns are `left` and the rest
    // `right`: shows which way round it is drawn.
    bool writeImage(const std::string& relativePath, int width, int height, const cocos2d::Color3B& left,
                    const cocos2d::Color3B& right, int split, std::uint8_t alpha = 255) const {
        cocos2d::testing::Image image;
        image.width = width;
        image.height = height;
        image.rgba.reserve(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const cocos2d::Color3B& c = x < split ? left : right;
                image.rgba.insert(image.rgba.end(), {c.r, c.g, c.b, alpha});
            }
        }
        return image.savePng(prepare(relativePath));
    }
    // A PNG of exactly these pixels (straight RGBA, rows from the top).
    bool writeImage(const std::string& relativePath, const cocos2d::testing::Image& pixels) const {
        return pixels.savePng(prepare(relativePath));
    }
    // A PNG of `color` in vertical bands `bandWidth` pixels wide, one per
    // entry of `alphas`, left to right: a stencil whose every alpha is seen.
    bool writeAlphaBands(const std::string& relativePath, const std::vector<std::uint8_t>& alphas, int bandWidth,
                         int height, const cocos2d::Color3B& color) const {
        cocos2d::testing::Image image;
        image.width = bandWidth * static_cast<int>(alphas.size());
        image.height = height;
        image.rgba.reserve(static_cast<std::size_t>(image.width) * static_cast<std::size_t>(height) * 4);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < image.width; ++x) {
                image.rgba.insert(image.rgba.end(), {color.r, color.g, color.b, alphas[x / bandWidth]});
            }
        }
        return image.savePng(prepare(relativePath));
    }

    // The same tiny committed picture under each of `names`.
    void addImages(const std::vector<std::string>& names) const {
        const std::filesystem::path picture = testsFolder() / "support" / "fixtures" / "tile.png";
        for (const std::string& name : names) copyIn(picture.string(), name);
    }

    void copyIn(const std::string& from, const std::string& relativePath) const {
        std::filesystem::copy_file(from, prepare(relativePath), std::filesystem::copy_options::overwrite_existing);
    }

    // A symbolic link at `relativePath` to `target`.
    void linkIn(const std::string& target, const std::string& relativePath) const {
        std::filesystem::create_symlink(target, prepare(relativePath));
    }

private:
    // The full path of `relativePath`, its folders made.
    std::filesystem::path prepare(const std::string& relativePath) const {
        const std::filesystem::path full = root_ / relativePath;
        std::filesystem::create_directories(full.parent_path());
        return full;
    }

    std::filesystem::path root_;
};

} // namespace testsupport
