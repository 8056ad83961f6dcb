// TIME=, TIME$=, the channel statements PTR#=, CLOSE# and BPUT#, VDU, CLS
// and PUT.
#pragma once
#include "core/interp.h"

namespace zrk {

Next statement_time(Interp& in);   // TIME= and TIME$=
Next statement_ptr(Interp& in);    // PTR#channel=
Next statement_close(Interp& in);  // CLOSE#channel
Next statement_bput(Interp& in);   // BPUT#channel,value
Next statement_vdu(Interp& in);
Next statement_cls(Interp& in);
Next statement_put(Interp& in);    // PUT port,value

}  // namespace zrk
