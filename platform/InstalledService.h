#pragma once
// One process-wide implementation of a platform interface, replaceable by the stand-in (or a
// test) that provides the real behaviour; the interface's own no-op default otherwise.
#include <memory>

namespace platform {

template <typename Interface>
class InstalledService {
public:
    static Interface& get() { return *slot(); }

    // Null puts the default back. Returns the previous implementation.
    static std::unique_ptr<Interface> replace(std::unique_ptr<Interface> next) {
        std::unique_ptr<Interface> previous = std::move(slot());
        slot() = next ? std::move(next) : std::make_unique<Interface>();
        return previous;
    }

private:
    static std::unique_ptr<Interface>& slot() {
        static std::unique_ptr<Interface> current = std::make_unique<Interface>();
        return current;
    }
};

}  // namespace platform
