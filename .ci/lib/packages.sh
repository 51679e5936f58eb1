# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the CI stages. install_packages PACKAGE...: installs what is missing of
# them; apt's lists are updated only when the install fails without (in CI, .ci/run has
# updated them and installed every stage's packages already).
install_packages() {
  export DEBIAN_FRONTEND=noninteractive
  apt-get install -y --no-install-recommends "$@" >/dev/null \
    || { apt-get update && apt-get install -y --no-install-recommends "$@" >/dev/null; }
}
