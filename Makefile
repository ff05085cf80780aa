# SPDX-License-Identifier: GPL-3.0-or-later
# The README's two commands: `make run` and `make test`. Both install what is
# missing, configure and build before they do their part.
# One of CMakePresets.json's flavours, built in its own folder unless BUILD names another.
PRESET    ?= default
BUILD     ?= $(if $(filter default,$(PRESET)),build,build-$(PRESET))
JOBS      ?= $(shell nproc 2>/dev/null || echo 2)
CMAKEFLAGS ?=
PREFIX    ?= /usr/local
# Every time stamp the build writes (resources, the Windows programs' headers, the packages) is
# the last commit's unless the builder gives one, so that a commit makes the same packages
# wherever it is built.
ifeq ($(origin SOURCE_DATE_EPOCH),undefined)
SOURCE_DATE_EPOCH := $(shell git -C "$(CURDIR)" log -1 --format=%ct 2>/dev/null)
endif
ifneq ($(SOURCE_DATE_EPOCH),)
export SOURCE_DATE_EPOCH
endif

.PHONY: all deps configure build run test install package test-windows package-windows bench format clean

all: build

deps:
	bash scripts/install-deps

configure: deps
	cmake --preset $(PRESET) -B "$(BUILD)" $(CMAKEFLAGS)

build: configure
	cmake --build "$(BUILD)" -j $(JOBS)

# Only the window is built before it starts; the tests and benchmarks wait for make test.
run: configure
	cmake --build "$(BUILD)" -j $(JOBS) --target orvik
	"$(BUILD)/window/orvik"

test: build
	ctest --test-dir "$(BUILD)" --output-on-failure -j $(JOBS)

# The programs, menu entry, icons, man pages and completions under $(PREFIX).
install: build
	cmake --install "$(BUILD)" --prefix $(PREFIX)

# The Debian package, $(BUILD)/orvik_<version>_amd64.deb, beside its source, the last commit's
# orvik-<version>.tar.gz, and SHA256SUMS of the two. The modes of its members do not follow the
# builder's umask.
package: build
	cd "$(BUILD)" && umask 022 && cpack
	cmake --build "$(BUILD)" --target package-sums

# Everything cross-built for Windows, the tests run under Wine.
test-windows:
	bash scripts/test-windows build-windows

# The portable zip and the installer for Windows: build-windows/orvik-<version>-win64.zip and
# build-windows/orvik-<version>-win64-setup.exe, beside their source, orvik-<version>.tar.gz, and
# SHA256SUMS of the three. Signed when given SIGN_CERT and SIGN_KEY (and
# SIGN_PASS_FILE, SIGN_TIMESTAMP), or with a release's signatures attached when given
# SIGNATURES (and SIGN_CAFILE); make hands these to the script in the environment.
package-windows:
	bash scripts/test-windows --build-only build-windows

# Plain text for a log; the tools the scripts need are installed first, as for the build.
bench: build
	bash scripts/install-deps --bench
	"$(BUILD)/bench/generation_bench" --benchmark_color=false
	QT_QPA_PLATFORM=offscreen "$(BUILD)/bench/journal_bench" --benchmark_color=false
	QT_QPA_PLATFORM=offscreen "$(BUILD)/bench/readout_bench" --benchmark_color=false
	bash bench/cli.sh "$(BUILD)"
	bash bench/guesses.sh "$(BUILD)"
	bash bench/settings.sh "$(BUILD)"
	bash bench/startup.sh "$(BUILD)"
	bash bench/startup_windows.sh "$(BUILD)" build-windows

format:
	git ls-files '*.cpp' '*.h' | xargs clang-format -i

clean:
	rm -rf "$(BUILD)" build-windows
