// Small COM helpers for the WebView2 callbacks (mingw has no WRL): a reference-counted object
// that answers one interface and forwards its Invoke to a function, and a smart pointer.
#pragma once

#include <windows.h>

#include <atomic>
#include <functional>
#include <utility>

#include <WebView2.h>

namespace quorix::platform::win32 {

// Interface ids of the callbacks we implement (from WebView2.h; mingw cannot take them from the
// SDK's import library, which is not shipped here).
inline constexpr IID kIidEnvironmentCompleted = {0x4e8a3389, 0xc9d8, 0x4bd2, {0xb6, 0xb5, 0x12, 0x4f, 0xee, 0x6c, 0xc1, 0x4d}};
inline constexpr IID kIidControllerCompleted = {0x6c4819f3, 0xc9b7, 0x4260, {0x81, 0x27, 0xc9, 0xf5, 0xbd, 0xe7, 0xf6, 0x8c}};
inline constexpr IID kIidWebMessageReceived = {0x57213f19, 0x00e6, 0x49fa, {0x8e, 0x07, 0x89, 0x8e, 0xa0, 0x1e, 0xcb, 0xd2}};
inline constexpr IID kIidWebResourceRequested = {0xab00b74c, 0x15f1, 0x4646, {0x80, 0xe8, 0xe7, 0x63, 0x41, 0xd2, 0x5d, 0x71}};
inline constexpr IID kIidNavigationStarting = {0x9adbe429, 0xf36d, 0x432b, {0x9d, 0xdc, 0xf8, 0x88, 0x1f, 0xbd, 0x76, 0xe3}};
inline constexpr IID kIidNewWindowRequested = {0xd4c185fe, 0xc81c, 0x4989, {0x97, 0xaf, 0x2d, 0x3f, 0xa7, 0xab, 0x56, 0x51}};
inline constexpr IID kIidEnvironmentOptions = {0x2fde08a8, 0x1e9a, 0x4766, {0x8c, 0x05, 0x95, 0xa9, 0xce, 0xb9, 0xd1, 0xc5}};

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
  explicit ComObject(const IID& iid) : iid_(iid) {}
  virtual ~ComObject() = default;
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override {
    if (out == nullptr) return E_POINTER;
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, iid_)) {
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
  const IID iid_;
  std::atomic<ULONG> references_{1};
};

/// A callback object for a WebView2 handler interface whose Invoke takes two arguments.
template <typename Interface, typename A, typename B>
class Handler final : public ComObject<Interface> {
 public:
  using Body = std::function<HRESULT(A, B)>;
  static Interface* create(const IID& iid, Body body) { return new Handler(iid, std::move(body)); }
  HRESULT STDMETHODCALLTYPE Invoke(A a, B b) override { return body_(a, b); }

 private:
  Handler(const IID& iid, Body body) : ComObject<Interface>(iid), body_(std::move(body)) {}
  Body body_;
};

/// Frees a string WebView2 handed over, as text we own.
inline std::wstring take_co_string(LPWSTR text) {
  std::wstring out = text != nullptr ? text : L"";
  if (text != nullptr) ::CoTaskMemFree(text);
  return out;
}

}  // namespace quorix::platform::win32
