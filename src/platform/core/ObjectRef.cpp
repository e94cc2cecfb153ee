#include "platform/core/ObjectRef.h"

#include "platform/core/GameObject.h"

namespace engine {

GameObject* ObjectRef::Get() const {
    return target.Get();
}

}  // namespace engine
