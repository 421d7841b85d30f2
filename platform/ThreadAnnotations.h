// Lock annotations that Clang's -Wthread-safety checks at compile time: which lock guards which
// data, which functions need it held.  Other compilers see nothing.  std::mutex carries no
// annotations in libstdc++, so the annotated code locks a plat::Mutex through plat::MutexLock.
#pragma once

#include <mutex>

#if defined(__clang__)
#define ORVEK_THREAD_ANNOTATION(x) __attribute__((x))
#else
#define ORVEK_THREAD_ANNOTATION(x)
#endif

#define ORVEK_CAPABILITY(name) ORVEK_THREAD_ANNOTATION(capability(name))
#define ORVEK_SCOPED_CAPABILITY ORVEK_THREAD_ANNOTATION(scoped_lockable)
#define ORVEK_GUARDED_BY(lock) ORVEK_THREAD_ANNOTATION(guarded_by(lock))
#define ORVEK_PT_GUARDED_BY(lock) ORVEK_THREAD_ANNOTATION(pt_guarded_by(lock))
#define ORVEK_REQUIRES(...) ORVEK_THREAD_ANNOTATION(requires_capability(__VA_ARGS__))
#define ORVEK_EXCLUDES(...) ORVEK_THREAD_ANNOTATION(locks_excluded(__VA_ARGS__))
#define ORVEK_ACQUIRE(...) ORVEK_THREAD_ANNOTATION(acquire_capability(__VA_ARGS__))
#define ORVEK_RELEASE(...) ORVEK_THREAD_ANNOTATION(release_capability(__VA_ARGS__))
// For code that runs before any other thread can see the data (construction).
#define ORVEK_NO_THREAD_SAFETY_ANALYSIS ORVEK_THREAD_ANNOTATION(no_thread_safety_analysis)

namespace plat {

// A std::mutex the analysis knows as a lock.
class ORVEK_CAPABILITY("mutex") Mutex {
 public:
  void lock() ORVEK_ACQUIRE() { m_mutex.lock(); }
  void unlock() ORVEK_RELEASE() { m_mutex.unlock(); }

 private:
  std::mutex m_mutex;
};

// Holds a Mutex for its scope.
class ORVEK_SCOPED_CAPABILITY MutexLock {
 public:
  explicit MutexLock(Mutex& mutex) ORVEK_ACQUIRE(mutex) : m_mutex(mutex) { m_mutex.lock(); }
  ~MutexLock() ORVEK_RELEASE() { m_mutex.unlock(); }
  MutexLock(const MutexLock&) = delete;
  MutexLock& operator=(const MutexLock&) = delete;

 private:
  Mutex& m_mutex;
};

// A std::recursive_mutex the analysis knows as a lock.  The analysis does not follow re-entry
// through calls, so a public function that locks may call another that locks again.
class ORVEK_CAPABILITY("mutex") RecursiveMutex {
 public:
  void lock() ORVEK_ACQUIRE() { m_mutex.lock(); }
  void unlock() ORVEK_RELEASE() { m_mutex.unlock(); }

 private:
  std::recursive_mutex m_mutex;
};

// Holds a RecursiveMutex for its scope.
class ORVEK_SCOPED_CAPABILITY RecursiveMutexLock {
 public:
  explicit RecursiveMutexLock(RecursiveMutex& mutex) ORVEK_ACQUIRE(mutex) : m_mutex(mutex) { m_mutex.lock(); }
  ~RecursiveMutexLock() ORVEK_RELEASE() { m_mutex.unlock(); }
  RecursiveMutexLock(const RecursiveMutexLock&) = delete;
  RecursiveMutexLock& operator=(const RecursiveMutexLock&) = delete;

 private:
  RecursiveMutex& m_mutex;
};

}  // namespace plat
