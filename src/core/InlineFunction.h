/*
 * Stores any matching callable in a fixed buffer, next to a pointer to a static table of four
 * operations picked when the target is stored. The buffer holds either the target itself or a
 * pointer to its heap copy, and only the table tells which, so copying, moving, calling and
 * destroying go through it. A null table pointer is the one mark of an empty function.
 */
#pragma once

#include <cstddef>
#include <functional>
#include <new>
#include <type_traits>
#include <utility>

namespace ashvale {

template <class Signature, std::size_t Capacity = 48>
class InlineFunction;

// A copyable callable like std::function whose target is kept inside it when it fits Capacity
// bytes, so a per-frame callback that captures a handle or two allocates nothing. A larger target
// is kept on the heap. Calling an empty one throws std::bad_function_call.
template <class R, class... Args, std::size_t Capacity>
class InlineFunction<R(Args...), Capacity> {
 public:
  InlineFunction() noexcept = default;
  InlineFunction(std::nullptr_t) noexcept {}  // NOLINT(google-explicit-constructor)

  template <class F, class D = std::decay_t<F>,
            class = std::enable_if_t<!std::is_same_v<D, InlineFunction> && std::is_invocable_r_v<R, D&, Args...>>>
  InlineFunction(F&& target) {  // NOLINT(google-explicit-constructor)
    if constexpr (std::is_pointer_v<D> || std::is_member_pointer_v<D> || IsStdFunction<D>::value) {
      // A null pointer or an empty std::function makes an empty function, so the bool test is
      // false for it and a call throws instead of reaching a null target.
      if (!target) return;
    }
    if constexpr (FitsInside<D>()) {
      ::new (static_cast<void*>(m_storage)) D(std::forward<F>(target));
      m_ops = &InsideOps<D>::kOps;
    } else {
      *reinterpret_cast<D**>(m_storage) = new D(std::forward<F>(target));
      m_ops = &HeapOps<D>::kOps;
    }
  }

  InlineFunction(const InlineFunction& other) : m_ops(other.m_ops) {
    if (m_ops) m_ops->copy(m_storage, other.m_storage);
  }
  InlineFunction(InlineFunction&& other) noexcept : m_ops(other.m_ops) {
    if (m_ops) {
      m_ops->move(m_storage, other.m_storage);
      // The move has already ended the source's target; a table left here would make the source
      // destroy it again.
      other.m_ops = nullptr;
    }
  }
  InlineFunction& operator=(const InlineFunction& other) {
    if (this != &other) {
      // Copying may throw, so it happens before the current target is released: on failure this
      // object keeps what it had.
      InlineFunction copy(other);
      *this = std::move(copy);
    }
    return *this;
  }
  InlineFunction& operator=(InlineFunction&& other) noexcept {
    if (this != &other) {
      Reset();
      if (other.m_ops) {
        other.m_ops->move(m_storage, other.m_storage);
        m_ops = other.m_ops;
        other.m_ops = nullptr;
      }
    }
    return *this;
  }
  InlineFunction& operator=(std::nullptr_t) noexcept {
    Reset();
    return *this;
  }
  ~InlineFunction() { Reset(); }

  explicit operator bool() const noexcept { return m_ops != nullptr; }

  R operator()(Args... args) const {
    if (!m_ops) throw std::bad_function_call();
    // The target is invoked as non-const even through a const function, so a mutable lambda can
    // change its captures.
    return m_ops->call(const_cast<unsigned char*>(m_storage), std::forward<Args>(args)...);
  }

 private:
  struct Ops {
    R (*call)(void* storage, Args&&... args);
    void (*copy)(void* to, const void* from);
    void (*move)(void* to, void* from) noexcept;  // leaves `from` destroyed
    void (*destroy)(void* storage) noexcept;
  };

  template <class T>
  struct IsStdFunction : std::false_type {};
  template <class S>
  struct IsStdFunction<std::function<S>> : std::true_type {};

  template <class D>
  static constexpr bool FitsInside() {
    // The move operation is noexcept, so a target whose move may throw goes to the heap, where
    // moving only passes the pointer. With the default 48, a lambda capturing six 8-byte pointers
    // stays inside; with seven (56 bytes) it is allocated.
    return sizeof(D) <= Capacity && alignof(D) <= alignof(std::max_align_t) &&
           std::is_nothrow_move_constructible_v<D>;
  }

  template <class D>
  struct InsideOps {
    static R Call(void* s, Args&&... args) { return std::invoke(*static_cast<D*>(s), std::forward<Args>(args)...); }
    static void Copy(void* to, const void* from) { ::new (to) D(*static_cast<const D*>(from)); }
    static void Move(void* to, void* from) noexcept {
      ::new (to) D(std::move(*static_cast<D*>(from)));
      static_cast<D*>(from)->~D();
    }
    static void Destroy(void* s) noexcept { static_cast<D*>(s)->~D(); }
    static constexpr Ops kOps{&Call, &Copy, &Move, &Destroy};
  };

  template <class D>
  struct HeapOps {
    static D*& Target(void* s) { return *static_cast<D**>(s); }
    static R Call(void* s, Args&&... args) { return std::invoke(*Target(s), std::forward<Args>(args)...); }
    static void Copy(void* to, const void* from) { *static_cast<D**>(to) = new D(**static_cast<D* const*>(from)); }
    static void Move(void* to, void* from) noexcept {
      *static_cast<D**>(to) = Target(from);
      Target(from) = nullptr;
    }
    static void Destroy(void* s) noexcept { delete Target(s); }
    static constexpr Ops kOps{&Call, &Copy, &Move, &Destroy};
  };

  void Reset() noexcept {
    if (m_ops) {
      m_ops->destroy(m_storage);
      m_ops = nullptr;
    }
  }

  // Never smaller than a pointer, since the heap form stores one here whatever Capacity is.
  alignas(std::max_align_t) unsigned char m_storage[Capacity < sizeof(void*) ? sizeof(void*) : Capacity];
  const Ops* m_ops = nullptr;
};

}  // namespace ashvale
