// The loop that frees objects.
#include <Monpar/detail/Object.hpp>

namespace Monpar::detail {

void Object::destroy(Object* object) noexcept {
    static Object* queue = nullptr;
    static bool emptying = false;

    object->nextDead_ = std::exchange(queue, object);
    if (emptying)
        return;
    emptying = true;
    while (queue)
        delete std::exchange(queue, queue->nextDead_);
    emptying = false;
}

} // namespace Monpar::detail
