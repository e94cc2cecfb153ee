// The glTF reader's implementation, compiled once.
#define TINYGLTF_IMPLEMENTATION
#include "platform/render/GltfDocument.h"
