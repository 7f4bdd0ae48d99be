// SplashPicture: the title artwork, 640 x 240 one-bit pixels, row after row from the top,
// 80 bytes a row; within a byte the lowest bit is the leftmost pixel. Built from
// data/splash/splash_picture.txt.
#pragma once
#include <array>
#include <cstdint>

namespace splash {

constexpr int kPictureWidth = 640;
constexpr int kPictureHeight = 240;
constexpr int kPictureRowBytes = kPictureWidth / 8;
constexpr int kPictureBytes = kPictureRowBytes * kPictureHeight;

extern const std::array<uint8_t, kPictureBytes> kSplashPicture;

}  // namespace splash
