/*
 * Keeps the most recently used font programs in one list shared by the whole process. Find
 * searches under the lock and moves a hit to the front; on a miss it builds the program unlocked,
 * then locks again to store it and drop the one at the back.
 */
#include "pdf/FontProgramCache.h"

#include <deque>
#include <mutex>
#include <utility>

namespace {

constexpr size_t kKept = 8;

struct Kept
{
    std::mutex Lock;
    std::deque<std::pair<QByteArray, FontProgramCache::Program>> Programs; // newest first
};

Kept& kept()
{
    static Kept programs;
    return programs;
}

} // namespace

std::optional<FontProgramCache::Program> FontProgramCache::Find(
    const QByteArray& key, const std::function<std::optional<Program>()>& make)
{
    Kept& cache = kept();
    {
        std::lock_guard lock(cache.Lock);
        for (auto entry = cache.Programs.begin(); entry != cache.Programs.end(); ++entry) {
            if (entry->first != key)
                continue;
            // Copied before the entry is moved from and erased, which would leave nothing to
            // return.
            Program found = entry->second;
            if (entry != cache.Programs.begin()) {
                auto moved = std::move(*entry);
                cache.Programs.erase(entry);
                cache.Programs.push_front(std::move(moved));
            }
            return found;
        }
    }
    // Made outside the lock: another thread's document need not wait for it.
    std::optional<Program> made = make();
    if (!made)
        return std::nullopt;
    std::lock_guard lock(cache.Lock);
    // Two threads that miss the same key both build and store it; the search stops at the newer
    // entry.
    cache.Programs.emplace_front(key, *made);
    if (cache.Programs.size() > kKept)
        cache.Programs.pop_back();
    return made;
}
