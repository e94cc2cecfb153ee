#pragma once
// The glTF reader as the engine builds it: images stay undecoded (the renderer decodes them as
// it does every texture) and files beside a model are left to Resources. Every file that sees
// tinygltf includes it through here, so they all agree on its settings.
#define TINYGLTF_NO_STB_IMAGE
#define TINYGLTF_NO_STB_IMAGE_WRITE
#define TINYGLTF_NO_EXTERNAL_IMAGE
#include <tiny_gltf.h>
