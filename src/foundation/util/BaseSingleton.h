#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

namespace Orvane {

// A class-wide instance of T created on first use:
//
//   class SocketHandler : public BaseSingleton<SocketHandler> {
//     friend BaseSingleton<SocketHandler>;   // when the constructor is private
//     void Init() override;
//   };
//   SocketHandler::Instance().Request(...);
//
// Instance() builds T with its default constructor, stores it and then runs
// its Init() once (a use of Instance() from inside Init() gets the object
// being initialised). ResetSingleton() forgets the instance, so the next
// Instance() builds a fresh one; the old object is not told and is kept
// alive until the process ends, so references still held to it stay valid.
// Creation is locked, so a first use from two threads builds one object.
template <class T>
class BaseSingleton {
 public:
  virtual ~BaseSingleton() = default;

  static T& Instance() {
    if (T* instance = published_.load(std::memory_order_acquire)) return *instance;
    std::lock_guard lock(Mutex());
    if (T* instance = published_.load(std::memory_order_relaxed)) return *instance;
    if (initialising_ != nullptr) return *initialising_;
    auto created = std::unique_ptr<T>(new T());
    T* instance = created.get();
    Objects().push_back(std::move(created));
    initialising_ = instance;
    try {
      static_cast<BaseSingleton<T>*>(instance)->Init();
    } catch (...) {
      initialising_ = nullptr;  // the next use tries again with a fresh object
      throw;
    }
    initialising_ = nullptr;
    published_.store(instance, std::memory_order_release);
    return *instance;
  }

  static void ResetSingleton() {
    std::lock_guard lock(Mutex());
    published_.store(nullptr, std::memory_order_release);
  }

  // Whether an instance exists now.
  static bool HasInstance() { return published_.load(std::memory_order_acquire) != nullptr; }

 protected:
  BaseSingleton() = default;
  virtual void Init() = 0;

 private:
  static std::recursive_mutex& Mutex() {
    static auto* mutex = new std::recursive_mutex;
    return *mutex;
  }
  // Every instance ever made; never destroyed (see ResetSingleton).
  static std::vector<std::unique_ptr<T>>& Objects() {
    static auto* objects = new std::vector<std::unique_ptr<T>>;
    return *objects;
  }

  inline static std::atomic<T*> published_{nullptr};
  inline static T* initialising_ = nullptr;
};

}  // namespace Orvane
