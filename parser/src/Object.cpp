// The loop that frees objects.
#include <Monpar/detail/Object.hpp>

namespace Monpar::detail {

// Frees dead objects one by one from a linked queue, so a destructor that kills others only adds
// to the queue and never recurses.
constinit Queue Queue::current;

void Object::destroy(Object* object) noexcept {
    Queue& queue = Queue::current;
    object->nextDead_ = std::exchange(queue.head, object);
    if (queue.emptying)
        return;
    queue.emptying = true;
    while (queue.head)
        delete std::exchange(queue.head, queue.head->nextDead_);
    queue.emptying = false;
}

} // namespace Monpar::detail
