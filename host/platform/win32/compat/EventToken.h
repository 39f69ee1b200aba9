/* The one declaration WebView2.h needs from the Windows SDK's EventToken.h, which mingw-w64 lacks. */
#pragma once
#ifndef __eventtoken_h__
#define __eventtoken_h__
#ifdef __cplusplus
extern "C" {
#endif
typedef struct EventRegistrationToken {
  __int64 value;
} EventRegistrationToken;
#ifdef __cplusplus
}
#endif
#endif
