# The two commands of the README. Each does its own set-up: Debian packages,
# npm packages, configure and build, so a fresh clone needs nothing else.
BUILD ?= build
CMAKE_FLAGS ?=

.PHONY: run test build deps configure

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
