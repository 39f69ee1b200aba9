// Answering on the accept loop's own thread what needs no worker: a whole request already
// arrived, without a body, whose answer needs no state and no wait (the start page above all).
// Handing each such request to a worker thread cost two thread switches, more than serving it.
#pragma once

#include "http/accept_loop.hpp"

namespace quorix::lan::http {

/// On a fresh non-blocking connection: reads what already arrived and, when it is a whole
/// request without a body and `answer` has its answer, writes what the socket takes at once.
/// True when the connection is finished and closed. Otherwise `connection` carries the bytes
/// read, or the answer left to write, for a worker to finish with blocking calls.
bool answer_at_once(Connection& connection, const StatelessAnswer& answer);

}  // namespace quorix::lan::http
