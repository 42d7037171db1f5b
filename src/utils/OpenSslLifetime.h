#pragma once

// OpenSSL tears its state down from an exit handler unless told not to. Pool threads are detached
// and can still be ending, or deriving a key, while that handler runs: their per-thread state is
// then never freed, and a task finds OpenSSL gone under it. Call this before using OpenSSL; the
// end of the process reclaims the state instead.
void InitialiseOpenSsl();
