#pragma once
// How a texture is sampled when drawn larger or smaller than its pixels:
// nearest pixel (NONE), or filtered between pixels (BILINEAR; TRILINEAR
// draws as BILINEAR, our textures carry no mipmaps).

namespace platform {

enum class TextureSmoothing { NONE, BILINEAR, TRILINEAR };

}  // namespace platform
