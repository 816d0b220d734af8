#include "render_fixture.h"

#include <cstdint>

#include "tests/support/files.h"

namespace tables_test {

int Sum(const std::vector<int>& values, int from, int count) {
    int sum = 0;
    for (int i = from; i < from + count; ++i) sum += values.at(i);
    return sum;
}

namespace {

void PutLittleEndian(std::string& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

}  // namespace

bool SaveBitmap(const DibCanvas& canvas, const std::string& path) {
    const int width = canvas.Width(), height = canvas.Height();
    const int stride = (width * 3 + 3) / 4 * 4;
    const std::uint32_t pixelBytes = static_cast<std::uint32_t>(stride) * height;
    std::string file;
    file += "BM";
    PutLittleEndian(file, 14 + 40 + pixelBytes, 4);
    PutLittleEndian(file, 0, 4);
    PutLittleEndian(file, 14 + 40, 4);
    PutLittleEndian(file, 40, 4);
    PutLittleEndian(file, width, 4);
    PutLittleEndian(file, height, 4);
    PutLittleEndian(file, 1, 2);
    PutLittleEndian(file, 24, 2);
    for (int i = 0; i < 6; ++i) PutLittleEndian(file, i == 1 ? pixelBytes : 0, 4);
    for (int y = height - 1; y >= 0; --y) {
        const std::size_t rowStart = file.size();
        for (int x = 0; x < width; ++x) {
            const COLORREF c = canvas.Pixel(x, y);
            file.push_back(static_cast<char>(GetBValue(c)));
            file.push_back(static_cast<char>(GetGValue(c)));
            file.push_back(static_cast<char>(GetRValue(c)));
        }
        file.append(stride - (file.size() - rowStart), '\0');
    }
    return testing_support::WriteFileBytes(path, file);
}

}  // namespace tables_test
