// Small COM helpers for the WebView2 callbacks (mingw has no WRL): a reference-counted object
// that answers one interface (by the id its declaration carries) and forwards its Invoke to a
// function, and a smart pointer.
#pragma once

#include <windows.h>

#include <atomic>
#include <functional>
#include <utility>

#include "platform/win32/webview2_api.hpp"

namespace quorix::platform::win32 {

/// Holds one reference to a COM object.
template <typename T>
class ComPtr {
 public:
  ComPtr() = default;
  ComPtr(const ComPtr&) = delete;
  ComPtr& operator=(const ComPtr&) = delete;
  ~ComPtr() { reset(); }
  void reset() {
    if (p_ != nullptr) p_->Release();
    p_ = nullptr;
  }
  T** put() {
    reset();
    return &p_;
  }
  T* get() const { return p_; }
  T* operator->() const { return p_; }
  explicit operator bool() const { return p_ != nullptr; }
  /// Takes a reference of its own to `p`.
  void share(T* p) {
    if (p != nullptr) p->AddRef();
    reset();
    p_ = p;
  }

 private:
  T* p_ = nullptr;
};

/// A COM object of ours answering IUnknown and one interface, freed with its last reference.
template <typename Interface>
class ComObject : public Interface {
 public:
  ComObject() = default;
  ComObject(const ComObject&) = delete;
  ComObject& operator=(const ComObject&) = delete;
  virtual ~ComObject() = default;
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override {
    if (out == nullptr) return E_POINTER;
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, Interface::iid)) {
      *out = static_cast<Interface*>(this);
      AddRef();
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
  ULONG STDMETHODCALLTYPE Release() override {
    const ULONG left = --references_;
    if (left == 0) delete this;
    return left;
  }

 private:
  std::atomic<ULONG> references_{1};
};

/// A callback object for a WebView2 handler interface whose Invoke takes two arguments.
template <typename Interface, typename A, typename B>
class Handler final : public ComObject<Interface> {
 public:
  using Body = std::function<HRESULT(A, B)>;
  /// A new handler holding one reference, which the caller hands over or releases.
  static Interface* create(Body body) { return new Handler(std::move(body)); }
  HRESULT STDMETHODCALLTYPE Invoke(A a, B b) override { return body_(a, b); }

 private:
  explicit Handler(Body body) : body_(std::move(body)) {}
  Body body_;
};

/// Frees a string WebView2 handed over, as text we own.
inline std::wstring take_co_string(LPWSTR text) {
  std::wstring out = text != nullptr ? text : L"";
  if (text != nullptr) ::CoTaskMemFree(text);
  return out;
}

}  // namespace quorix::platform::win32
