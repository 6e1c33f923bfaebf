# The two commands of the README. Each does its own set-up: Debian packages,
# npm packages, configure and build, so a fresh clone needs nothing else.
BUILD ?= build
CMAKE_FLAGS ?=

.PHONY: run test build deps configure package

deps:
	@bash tools/install-deps.sh

configure: deps
	@[ -f $(BUILD)/build.ninja ] || cmake -S . -B $(BUILD) -G Ninja $(CMAKE_FLAGS)

build: configure
	@cmake --build $(BUILD)

run: build
	@bash tools/run.sh $(BUILD)

test: build
	@bash tools/test.sh $(BUILD)

# The Debian packages (build/packages/*.deb) from a release build of their own;
# SERVICE_URL=https://…/api sets the service address the window program offers.
package: deps
	@bash tools/build-packages.sh build/release $(SERVICE_URL)
