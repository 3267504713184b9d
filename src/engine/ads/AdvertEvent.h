#pragma once

#include <algorithm>
#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

// One notification of an advert source with the handlers attached to it. A handler is
// detached by the id that attaching it gave; 0 is never given, so it can mean "none".
template <class... Args>
class AdvertEvent {
  public:
    using Handler = std::function<void(const Args&...)>;
    using HandlerId = int;

    HandlerId attach(Handler handler) {
        const HandlerId id = ++lastId_;
        handlers_.push_back({id, std::move(handler)});
        return id;
    }
    void detach(HandlerId id) {
        std::erase_if(handlers_, [id](const Entry& e) { return e.id == id; });
    }
    std::size_t handlerCount() const { return handlers_.size(); }

    // Calls the handlers attached when the notification came, in attach order, skipping
    // any that an earlier handler detached meanwhile.
    void raise(const Args&... args) const {
        std::vector<HandlerId> ids;
        ids.reserve(handlers_.size());
        for (const Entry& e : handlers_) ids.push_back(e.id);
        for (HandlerId id : ids) {
            auto it = std::find_if(handlers_.begin(), handlers_.end(),
                                   [id](const Entry& e) { return e.id == id; });
            if (it == handlers_.end()) continue;
            Handler handler = it->handler;  // the list may change while it runs
            handler(args...);
        }
    }

  private:
    struct Entry {
        HandlerId id;
        Handler handler;
    };
    std::vector<Entry> handlers_;
    HandlerId lastId_ = 0;
};

}  // namespace engine
