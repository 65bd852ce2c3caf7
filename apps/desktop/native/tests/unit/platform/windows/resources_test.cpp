/*
 * Reads resources built into the running test executable and checks them. The icon group directory
 * is parsed through packed structs, the manifest is searched as plain text, and the version block
 * is loaded from the module's own file on disk and queried through the version API. resource_bytes
 * loads the first two as byte strings, and an empty result stands for any failure. The
 * VersionBlock fixture loads the version data in SetUp before each of its tests, and its text
 * helper reads string values from one fixed translation table.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/windows/wide_text.h"

// Checks the resources linked into this test program from the executable's resource script.
namespace tomiza::platform::windows {
namespace {

// Layout of an icon group resource: a directory header, then one 14-byte entry per image.
#pragma pack(push, 2)
struct GroupHeader {
    // type 1 marks an icon group rather than a cursor group, and count gives how many GroupEntry
    // records follow the header.
    std::uint16_t reserved;
    std::uint16_t type;
    std::uint16_t count;
};
// Packing to 2 makes sizeof give 14, the stored entry size. Natural alignment would pad the struct
// and shift every offset computed from it.
struct GroupEntry {
    // A width or height of 0 stands for 256, because one byte cannot hold that value.
    std::uint8_t width;
    std::uint8_t height;
    std::uint8_t colours;
    std::uint8_t reserved;
    std::uint16_t planes;
    std::uint16_t bit_count;
    std::uint32_t bytes;
    // id is the resource id of the separate icon image, not a byte offset.
    std::uint16_t id;
};
#pragma pack(pop)

// A null module handle searches the executable itself. If the resource is absent or cannot be
// locked, the result is an empty string, so callers check the size instead of handling errors.
std::string resource_bytes(LPCWSTR name, LPCWSTR type) {
    const HRSRC found = FindResourceW(nullptr, name, type);
    if (found == nullptr) return {};
    const HGLOBAL loaded = LoadResource(nullptr, found);
    const auto* data = static_cast<const char*>(LockResource(loaded));
    return data == nullptr ? std::string() : std::string(data, SizeofResource(nullptr, found));
}

TEST(ExecutableResources, IconGroupHasSixSizesAllThirtyTwoBit) {
    const std::string group = resource_bytes(MAKEINTRESOURCEW(32512), MAKEINTRESOURCEW(14));  // RT_GROUP_ICON
    ASSERT_GE(group.size(), sizeof(GroupHeader));
    GroupHeader header{};
    std::memcpy(&header, group.data(), sizeof(header));
    ASSERT_EQ(header.type, 1);
    ASSERT_EQ(header.count, 6);
    // An exact size rules out extra or missing entries. With 6 entries it is 6 + 6*14 = 90 bytes.
    ASSERT_EQ(group.size(), sizeof(GroupHeader) + header.count * sizeof(GroupEntry));
    std::vector<int> sizes;
    for (int i = 0; i < header.count; ++i) {
        GroupEntry entry{};
        // Entry i starts after the 6-byte header, at 6 + 14*i, so entry 2 starts at byte 34.
        // memcpy avoids reading the struct through an unaligned pointer.
        std::memcpy(&entry, group.data() + sizeof(GroupHeader) + i * sizeof(GroupEntry), sizeof(entry));
        EXPECT_EQ(entry.width, entry.height);
        EXPECT_EQ(entry.bit_count, 32);
        // Maps the stored 0 back to 256, so the list compares in pixels.
        sizes.push_back(entry.width == 0 ? 256 : entry.width);
    }
    EXPECT_EQ(sizes, (std::vector<int>{16, 24, 32, 48, 64, 256}));
}

TEST(ExecutableResources, ManifestDeclaresOnlyCommonControlsSix) {
    const std::string manifest = resource_bytes(MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24));  // RT_MANIFEST
    ASSERT_FALSE(manifest.empty());
    EXPECT_NE(manifest.find("name=\"Microsoft.Windows.Common-Controls\""), std::string::npos);
    EXPECT_NE(manifest.find("version=\"6.0.0.0\""), std::string::npos);
    // find and rfind agree only when the tag occurs at most once, and both return npos if it is
    // absent. A second dependency therefore fails.
    EXPECT_EQ(manifest.find("<dependency>"), manifest.rfind("<dependency>"));
    // With no trustInfo block, the manifest requests no execution level.
    EXPECT_EQ(manifest.find("trustInfo"), std::string::npos);
}

class VersionBlock : public testing::Test {
protected:
    void SetUp() override {
        wchar_t path[MAX_PATH * 4];
        // The version API takes a file path, so the block is read from this program's file rather
        // than from the loaded image.
        GetModuleFileNameW(nullptr, path, MAX_PATH * 4);
        DWORD ignored = 0;
        // A size of 0 means there is no version resource. The assert below then stops the test
        // before GetFileVersionInfoW runs with an empty buffer.
        m_block.resize(GetFileVersionInfoSizeW(path, &ignored));
        ASSERT_FALSE(m_block.empty());
        ASSERT_TRUE(GetFileVersionInfoW(path, 0, static_cast<DWORD>(m_block.size()), m_block.data()));
    }

    std::string text(const std::wstring& key) {
        void* value = nullptr;
        UINT length = 0;
        // Only the table for language 0000 and code page 04b0 is searched, the same pair the
        // translation check expects. A string stored under any other translation reads as missing.
        const std::wstring query = L"\\StringFileInfo\\000004b0\\" + key;
        // '<missing>' makes an absent key show up plainly in the failure message instead of as an
        // empty string.
        if (!VerQueryValueW(m_block.data(), query.c_str(), &value, &length) || length == 0) return "<missing>";
        // The string is read up to its terminating null. length is used only for the zero check
        // above.
        std::wstring wide(static_cast<const wchar_t*>(value));
        return from_wide(wide);
    }

    std::vector<unsigned char> m_block;
};

TEST_F(VersionBlock, NamesTheProductAndVersionInTheNeutralUnicodeTranslation) {
    void* value = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueW(m_block.data(), L"\\VarFileInfo\\Translation", &value, &length));
    // One translation entry is two 16-bit words, language first and then code page, so a single
    // entry is 4 bytes.
    ASSERT_EQ(length, 4u);
    const auto* translation = static_cast<const std::uint16_t*>(value);
    EXPECT_EQ(translation[0], 0x0000);
    EXPECT_EQ(translation[1], 0x04b0);

    EXPECT_EQ(text(L"CompanyName"), "Tomiza");
    EXPECT_EQ(text(L"FileDescription"), "Tomiza");
    EXPECT_EQ(text(L"ProductName"), "Tomiza");
    EXPECT_EQ(text(L"FileVersion"), "0.3.0");
    EXPECT_EQ(text(L"ProductVersion"), "0.3.0");
    EXPECT_EQ(text(L"LegalCopyright"), "\xC2\xA9 2025 Tomiza. T\xC3\xBCm haklar\xC4\xB1 sakl\xC4\xB1" "d\xC4\xB1r.");

    ASSERT_TRUE(VerQueryValueW(m_block.data(), L"\\", &value, &length));
    const auto* fixed = static_cast<const VS_FIXEDFILEINFO*>(value);
    // dwFileVersionMS holds the major number in its high word and the minor number in its low
    // word, so 0x00000003 means 0.3. The LS word holds build and revision, and both are 0 here,
    // which together gives 0.3.0.
    EXPECT_EQ(fixed->dwFileVersionMS, 0x00000003u);
    EXPECT_EQ(fixed->dwFileVersionLS, 0x00000000u);
    EXPECT_EQ(fixed->dwProductVersionMS, 0x00000003u);
}

}  // namespace
}  // namespace tomiza::platform::windows
