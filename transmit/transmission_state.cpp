#include "transmit/transmission_state.h"

namespace transmit {

TransmissionState& CurrentTransmissionState() {
  static TransmissionState state;
  return state;
}

}  // namespace transmit
