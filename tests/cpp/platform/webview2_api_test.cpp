// The hand-written WebView2 declarations against the SDK's ABI. Under Wine there is no WebView2
// runtime, so a method declared one slot off would only crash on the agency's Windows: here every
// slot we call or implement, and every interface id the runtime asks us for, is held against a
// table written from Microsoft's SDK (WebView2.h, vtable order of each interface, IUnknown's
// three methods first). Then our callback objects are called the way the runtime calls them:
// through the raw vtable, by slot number.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "platform/win32/com_handlers.hpp"
#include "platform/win32/environment_options.hpp"
#include "platform/win32/webview2_api.hpp"

using namespace quorix::platform::win32;

namespace {

/// The vtable slot a pointer to a virtual member function names. GCC (mingw-w64 too) follows the
/// Itanium C++ ABI: such a pointer holds 1 + the function's byte offset in the vtable.
template <typename Method>
std::ptrdiff_t slot_of(Method method) {
  // Itanium ABI layout of a member-function pointer: a pointer-sized value followed by the
  // this-adjustment; only the first word matters for the slot.
  struct Raw {
    std::ptrdiff_t ptr;
    std::ptrdiff_t adjustment;
  };
  // Guards the layout assumption: a member pointer of another size would make the copy below read
  // the wrong bytes.
  static_assert(sizeof(Method) == sizeof(Raw));
  Raw raw;
  std::memcpy(&raw, &method, sizeof raw);
  // A non-virtual function's pointer holds a real address, which the ABI keeps even, so the low
  // bit tells the two kinds apart.
  if ((raw.ptr & 1) == 0) return -1;  // not a virtual function
  // E.g. on a 64-bit build, Navigate in slot 5 is stored as 1 + 5 × 8 = 41, and (41 − 1) / 8 gives
  // back 5.
  return (raw.ptr - 1) / static_cast<std::ptrdiff_t>(sizeof(void*));
}

std::string iid_text(const IID& iid) {
  char text[40];
  // Lowercase hex in the 8-4-4-4-12 grouping without braces is 36 characters plus the terminator,
  // so 40 bytes suffice and the text matches the SDK strings directly.
  std::snprintf(text, sizeof text, "%08lx-%04x-%04x-%02x%02x-%02x%02x%02x%02x%02x%02x",
                static_cast<unsigned long>(iid.Data1), iid.Data2, iid.Data3, iid.Data4[0], iid.Data4[1], iid.Data4[2],
                iid.Data4[3], iid.Data4[4], iid.Data4[5], iid.Data4[6], iid.Data4[7]);
  return text;
}

/// The function in slot `index` of a COM object's vtable, as a C caller sees it.
template <typename Function>
Function raw_slot(void* object, int index) {
  // A COM object's first word points at its vtable, an array of function pointers; indexing it is
  // what a C caller of the runtime does.
  return reinterpret_cast<Function>((*static_cast<void***>(object))[index]);
}

// Stringizes both names for the failure message and reads the declared slot through slot_of.
#define SLOT(Interface, method, expected) {#Interface "::" #method, slot_of(&Interface::method), expected}

}  // namespace

TEST(WebView2Declarations, EveryMethodWeCallOrImplementSitsInTheSdkSlot) {
  // Each row pairs the slot our declaration lands in with the SDK's slot index; the QueryInterface
  // row casts to the (REFIID, void**) form so the member pointer has one definite type.
  struct Case {
    const char* method;
    std::ptrdiff_t declared;
    std::ptrdiff_t sdk;
  } const cases[] = {
      // The way slots are read is checked on IUnknown first.
      {"IUnknown::QueryInterface",
       slot_of(static_cast<HRESULT (STDMETHODCALLTYPE IUnknown::*)(REFIID, void**)>(&IUnknown::QueryInterface)), 0},
      SLOT(IUnknown, AddRef, 1),
      SLOT(IUnknown, Release, 2),
      SLOT(ICoreWebView2, get_Settings, 3),
      SLOT(ICoreWebView2, Navigate, 5),
      SLOT(ICoreWebView2, add_NavigationStarting, 7),
      SLOT(ICoreWebView2, AddScriptToExecuteOnDocumentCreated, 27),
      SLOT(ICoreWebView2, ExecuteScript, 29),
      SLOT(ICoreWebView2, PostWebMessageAsJson, 32),
      SLOT(ICoreWebView2, add_WebMessageReceived, 34),
      SLOT(ICoreWebView2, add_NewWindowRequested, 44),
      SLOT(ICoreWebView2, add_WebResourceRequested, 55),
      SLOT(ICoreWebView2, AddWebResourceRequestedFilter, 57),
      SLOT(ICoreWebView2Environment, CreateCoreWebView2Controller, 3),
      SLOT(ICoreWebView2Environment, CreateWebResourceResponse, 4),
      SLOT(ICoreWebView2Controller, put_Bounds, 6),
      SLOT(ICoreWebView2Controller, Close, 24),
      SLOT(ICoreWebView2Controller, get_CoreWebView2, 25),
      SLOT(ICoreWebView2Settings, put_IsStatusBarEnabled, 10),
      SLOT(ICoreWebView2Settings, put_AreDevToolsEnabled, 12),
      SLOT(ICoreWebView2Settings, put_AreHostObjectsAllowed, 16),
      SLOT(ICoreWebView2WebResourceRequestedEventArgs, get_Request, 3),
      SLOT(ICoreWebView2WebResourceRequestedEventArgs, put_Response, 5),
      SLOT(ICoreWebView2WebResourceRequest, get_Uri, 3),
      SLOT(ICoreWebView2WebMessageReceivedEventArgs, get_Source, 3),
      SLOT(ICoreWebView2WebMessageReceivedEventArgs, get_WebMessageAsJson, 4),
      SLOT(ICoreWebView2NavigationStartingEventArgs, get_Uri, 3),
      SLOT(ICoreWebView2NavigationStartingEventArgs, get_IsUserInitiated, 4),
      SLOT(ICoreWebView2NavigationStartingEventArgs, put_Cancel, 8),
      SLOT(ICoreWebView2NewWindowRequestedEventArgs, get_Uri, 3),
      SLOT(ICoreWebView2NewWindowRequestedEventArgs, put_Handled, 6),
      SLOT(ICoreWebView2EnvironmentOptions, get_AdditionalBrowserArguments, 3),
      SLOT(ICoreWebView2EnvironmentOptions, put_AdditionalBrowserArguments, 4),
      SLOT(ICoreWebView2EnvironmentOptions, get_Language, 5),
      SLOT(ICoreWebView2EnvironmentOptions, put_Language, 6),
      SLOT(ICoreWebView2EnvironmentOptions, get_TargetCompatibleBrowserVersion, 7),
      SLOT(ICoreWebView2EnvironmentOptions, put_TargetCompatibleBrowserVersion, 8),
      SLOT(ICoreWebView2EnvironmentOptions, get_AllowSingleSignOnUsingOSPrimaryAccount, 9),
      SLOT(ICoreWebView2EnvironmentOptions, put_AllowSingleSignOnUsingOSPrimaryAccount, 10),
      SLOT(ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler, Invoke, 3),
      SLOT(ICoreWebView2CreateCoreWebView2ControllerCompletedHandler, Invoke, 3),
      SLOT(ICoreWebView2WebResourceRequestedEventHandler, Invoke, 3),
      SLOT(ICoreWebView2WebMessageReceivedEventHandler, Invoke, 3),
      SLOT(ICoreWebView2NavigationStartingEventHandler, Invoke, 3),
      SLOT(ICoreWebView2NewWindowRequestedEventHandler, Invoke, 3),
  };
  // These are expectations rather than assertions, so one run lists every misplaced method.
  for (const auto& c : cases) EXPECT_EQ(c.declared, c.sdk) << c.method;
}

TEST(WebView2Declarations, InterfaceIdsAreTheSdkOnes) {
  struct Case {
    const char* interface_name;
    const IID& declared;
    const char* sdk;
  } const cases[] = {
      {"EnvironmentCompletedHandler", ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler::iid,
       "4e8a3389-c9d8-4bd2-b6b5-124fee6cc14d"},
      {"ControllerCompletedHandler", ICoreWebView2CreateCoreWebView2ControllerCompletedHandler::iid,
       "6c4819f3-c9b7-4260-8127-c9f5bde7f68c"},
      {"WebResourceRequestedEventHandler", ICoreWebView2WebResourceRequestedEventHandler::iid,
       "ab00b74c-15f1-4646-80e8-e76341d25d71"},
      {"WebMessageReceivedEventHandler", ICoreWebView2WebMessageReceivedEventHandler::iid,
       "57213f19-00e6-49fa-8e07-898ea01ecbd2"},
      {"NavigationStartingEventHandler", ICoreWebView2NavigationStartingEventHandler::iid,
       "9adbe429-f36d-432b-9ddc-f8881fbd76e3"},
      {"NewWindowRequestedEventHandler", ICoreWebView2NewWindowRequestedEventHandler::iid,
       "d4c185fe-c81c-4989-97af-2d3fa7ab5651"},
      {"EnvironmentOptions", ICoreWebView2EnvironmentOptions::iid, "2fde08a8-1e9a-4766-8c05-95a9ceb9d1c5"},
  };
  // Ids are compared as text, so a failure prints the readable id beside the expected one.
  for (const auto& c : cases) EXPECT_EQ(iid_text(c.declared), c.sdk) << c.interface_name;
  // The token and the context enum cross the ABI by value, so their sizes must match what the
  // runtime passes: 8 bytes and 4 bytes.
  EXPECT_EQ(sizeof(EventRegistrationToken), 8u);
  EXPECT_EQ(sizeof(COREWEBVIEW2_WEB_RESOURCE_CONTEXT), 4u);
}

namespace {

/// Calls a callback object of ours as the runtime does: asks for its interface by id, calls
/// Invoke in slot 3 with two arguments, then lets go of every reference.
template <typename Interface, typename A, typename B>
void expect_runtime_can_call(const char* name, A a, B b) {
  SCOPED_TRACE(name);
  // The callback holds a copy of this pointer, so its use count shows whether the handler and its
  // stored callback still exist.
  auto alive = std::make_shared<int>(0);
  A seen_a{};
  B seen_b{};
  Interface* handler = Handler<Interface, A, B>::create([alive, &seen_a, &seen_b](A x, B y) {
    seen_a = x;
    seen_b = y;
    // A distinctive result, so the check after Invoke proves the callback's own return value
    // reached the caller.
    return static_cast<HRESULT>(0x2A);
  });
  using Query = HRESULT(STDMETHODCALLTYPE*)(void*, const IID*, void**);
  using Count = ULONG(STDMETHODCALLTYPE*)(void*);
  using Invoke = HRESULT(STDMETHODCALLTYPE*)(void*, A, B);

  void* asked = nullptr;
  // Asking for the handler's own interface must give back the same pointer and add a reference.
  ASSERT_EQ(raw_slot<Query>(handler, 0)(handler, &Interface::iid, &asked), S_OK);
  EXPECT_EQ(asked, static_cast<void*>(handler));
  void* unknown = nullptr;
  EXPECT_EQ(raw_slot<Query>(handler, 0)(handler, &IID_IUnknown, &unknown), S_OK);
  // Preset to a non-null value so the check below proves a refused query clears the out pointer.
  void* other = &asked;
  EXPECT_EQ(raw_slot<Query>(handler, 0)(handler, &ICoreWebView2EnvironmentOptions::iid, &other), E_NOINTERFACE);
  EXPECT_EQ(other, nullptr);

  // Slot 3 is Invoke, right after IUnknown's three methods; both arguments must arrive unchanged.
  EXPECT_EQ(raw_slot<Invoke>(handler, 3)(handler, a, b), 0x2A);
  EXPECT_EQ(seen_a, a);
  EXPECT_EQ(seen_b, b);

  // create's reference and the two QueryInterface gave: the third Release frees the object.
  EXPECT_EQ(raw_slot<Count>(handler, 1)(handler), 4u);
  // After AddRef raised the count to 4, each Release lowers it by one; the object is still alive
  // at 1.
  EXPECT_EQ(raw_slot<Count>(handler, 2)(handler), 3u);
  EXPECT_EQ(raw_slot<Count>(handler, 2)(handler), 2u);
  EXPECT_EQ(raw_slot<Count>(handler, 2)(handler), 1u);
  // There are two owners of alive: the test and the copy inside the handler's callback.
  EXPECT_EQ(alive.use_count(), 2);
  EXPECT_EQ(raw_slot<Count>(handler, 2)(handler), 0u);
  // The last Release destroyed the handler together with its callback, dropping that copy.
  EXPECT_EQ(alive.use_count(), 1);
}

// Builds a recognizable pointer that is only passed along and compared, never dereferenced.
template <typename T>
T* fake(std::uintptr_t address) {
  return reinterpret_cast<T*>(address);
}

}  // namespace

TEST(WebView2Declarations, OurCallbacksAnswerTheRuntimeThroughTheirVtable) {
  // Each handler type is driven with its own argument types; the environment handler also gets a
  // failing HRESULT to show errors pass through unchanged.
  expect_runtime_can_call<ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler, HRESULT, ICoreWebView2Environment*>(
      "environment", E_FAIL, fake<ICoreWebView2Environment>(0x1000));
  expect_runtime_can_call<ICoreWebView2CreateCoreWebView2ControllerCompletedHandler, HRESULT, ICoreWebView2Controller*>(
      "controller", S_OK, fake<ICoreWebView2Controller>(0x2000));
  expect_runtime_can_call<ICoreWebView2WebResourceRequestedEventHandler, ICoreWebView2*,
                          ICoreWebView2WebResourceRequestedEventArgs*>(
      "resource", fake<ICoreWebView2>(0x3000), fake<ICoreWebView2WebResourceRequestedEventArgs>(0x3100));
  expect_runtime_can_call<ICoreWebView2WebMessageReceivedEventHandler, ICoreWebView2*,
                          ICoreWebView2WebMessageReceivedEventArgs*>(
      "message", fake<ICoreWebView2>(0x4000), fake<ICoreWebView2WebMessageReceivedEventArgs>(0x4100));
  expect_runtime_can_call<ICoreWebView2NavigationStartingEventHandler, ICoreWebView2*,
                          ICoreWebView2NavigationStartingEventArgs*>(
      "navigation", fake<ICoreWebView2>(0x5000), fake<ICoreWebView2NavigationStartingEventArgs>(0x5100));
  expect_runtime_can_call<ICoreWebView2NewWindowRequestedEventHandler, ICoreWebView2*,
                          ICoreWebView2NewWindowRequestedEventArgs*>(
      "new window", fake<ICoreWebView2>(0x6000), fake<ICoreWebView2NewWindowRequestedEventArgs>(0x6100));
}

TEST(WebView2Declarations, EnvironmentOptionsAnswerTheRuntimeSlotBySlot) {
  // Created with new and released through its vtable at the end, with no smart pointer in between.
  auto* options = new EnvironmentOptions(L"120.0.2210.91");
  using Text = HRESULT(STDMETHODCALLTYPE*)(void*, LPWSTR*);
  using Flag = HRESULT(STDMETHODCALLTYPE*)(void*, BOOL*);
  using Count = ULONG(STDMETHODCALLTYPE*)(void*);
  // Reads one string getter by slot and converts its output through take_co_string for comparison.
  auto text_in_slot = [&](int slot) {
    LPWSTR value = nullptr;
    EXPECT_EQ(raw_slot<Text>(options, slot)(options, &value), S_OK) << slot;
    return take_co_string(value);
  };
  EXPECT_EQ(text_in_slot(3), L"");               // AdditionalBrowserArguments
  EXPECT_EQ(text_in_slot(5), L"fr-FR");          // Language
  // The version passed to the constructor is handed back unchanged.
  EXPECT_EQ(text_in_slot(7), L"120.0.2210.91");  // TargetCompatibleBrowserVersion
  // Preset to TRUE so that reading FALSE proves the getter wrote its answer.
  BOOL single_sign_on = TRUE;
  EXPECT_EQ(raw_slot<Flag>(options, 9)(options, &single_sign_on), S_OK);
  EXPECT_EQ(single_sign_on, FALSE);
  // A null out pointer is refused with E_POINTER rather than written through.
  EXPECT_EQ(raw_slot<Text>(options, 5)(options, nullptr), E_POINTER);
  // Release returning 0 shows the object started with exactly one reference.
  EXPECT_EQ(raw_slot<Count>(options, 2)(options), 0u);
}
