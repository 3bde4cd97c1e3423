#include "engine/input/touch.h"

#include <algorithm>

namespace ve {

void TouchDispatcher::insert(Handler h) {
    h.order = ++serial_;
    if (dispatching_) { pendingAdds_.push_back(std::move(h)); return; }
    auto at = std::find_if(handlers_.begin(), handlers_.end(),
                           [&](const Handler& o) { return o.priority >= h.priority; });
    handlers_.insert(at, std::move(h));  // before older handlers of the same priority
}

void TouchDispatcher::addStandardDelegate(StandardTouchDelegate* d, int priority) {
    if (!d || hasDelegate(d)) return;
    Handler h; h.standard = d; h.priority = priority;
    insert(std::move(h));
}

void TouchDispatcher::addTargetedDelegate(TargetedTouchDelegate* d, int priority, bool swallows) {
    if (!d || hasDelegate(d)) return;
    Handler h; h.targeted = d; h.priority = priority; h.swallows = swallows;
    insert(std::move(h));
}

bool TouchDispatcher::hasDelegate(const void* d) const {
    for (auto& h : handlers_) if (!h.removed && h.key() == d) return true;
    for (auto& h : pendingAdds_) if (!h.removed && h.key() == d) return true;
    return false;
}

void TouchDispatcher::removeKey(const void* key) {
    for (auto& h : handlers_) if (h.key() == key) h.removed = true;
    for (auto& h : pendingAdds_) if (h.key() == key) h.removed = true;
    if (!dispatching_) compact();
}

void TouchDispatcher::removeDelegate(StandardTouchDelegate* d) { removeKey(d); }
void TouchDispatcher::removeDelegate(TargetedTouchDelegate* d) { removeKey(d); }

void TouchDispatcher::removeAll() {
    for (auto& h : handlers_) h.removed = true;
    pendingAdds_.clear();
    if (!dispatching_) compact();
}

void TouchDispatcher::compact() {
    std::erase_if(handlers_, [](const Handler& h) { return h.removed; });
    auto adds = std::move(pendingAdds_);
    pendingAdds_.clear();
    for (auto& h : adds) {
        if (h.removed) continue;
        auto at = std::find_if(handlers_.begin(), handlers_.end(),
                               [&](const Handler& o) { return o.priority >= h.priority; });
        handlers_.insert(at, std::move(h));
    }
}

void TouchDispatcher::dispatch(TouchPhase phase, const TouchList& touches) {
    if (!enabled_ || touches.empty()) return;
    ++dispatching_;
    TouchList remaining = touches;
    // Indices stay valid: nothing is inserted into or erased from handlers_ while dispatching.
    const size_t count = handlers_.size();
    for (size_t i = 0; i < count && !remaining.empty(); ++i) {
        if (!handlers_[i].targeted || handlers_[i].removed) continue;
        for (auto it = remaining.begin(); it != remaining.end();) {
            Handler& h = handlers_[i];
            if (h.removed) break;
            Touch* t = *it;
            bool claimedHere = false;
            if (phase == TouchPhase::Began) {
                if (h.targeted->canClaimTouches() && h.targeted->onTouchBegan(t)) {
                    // re-read: the call may have registered others, but not moved this one
                    Handler& hh = handlers_[i];
                    if (!hh.removed) hh.claimed.push_back(t);
                    claimedHere = true;
                }
            } else {
                auto c = std::find(h.claimed.begin(), h.claimed.end(), t);
                if (c != h.claimed.end()) {
                    claimedHere = true;
                    if (phase != TouchPhase::Moved) h.claimed.erase(c);
                    switch (phase) {
                        case TouchPhase::Moved: h.targeted->onTouchMoved(t); break;
                        case TouchPhase::Ended: h.targeted->onTouchEnded(t); break;
                        case TouchPhase::Cancelled: h.targeted->onTouchCancelled(t); break;
                        default: break;
                    }
                }
            }
            if (claimedHere && handlers_[i].swallows) it = remaining.erase(it);
            else ++it;
        }
    }
    if (!remaining.empty()) {
        for (size_t i = 0; i < count; ++i) {
            Handler& h = handlers_[i];
            if (!h.standard || h.removed) continue;
            switch (phase) {
                case TouchPhase::Began: h.standard->onTouchesBegan(remaining); break;
                case TouchPhase::Moved: h.standard->onTouchesMoved(remaining); break;
                case TouchPhase::Ended: h.standard->onTouchesEnded(remaining); break;
                case TouchPhase::Cancelled: h.standard->onTouchesCancelled(remaining); break;
            }
        }
    }
    if (--dispatching_ == 0) compact();
}

}  // namespace ve
