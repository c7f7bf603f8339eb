# Entry points: `make` builds the cross tree (build/: quorin.gau and the Windows programs),
# `make dist` the pilot's zip, `make test` runs every tier, `make mutants` the planted-fault table,
# `make demo` runs the main job, `make window` opens the panel window, `make bench` and `make fuzz`
# measure and fuzz it. Each first installs what it needs and is missing (tools/setup.sh, given the
# target's name as NEED). A build folder is configured until CMake has written its Makefile, so a
# configure that failed (say, before the cross compiler was installed) is run again by the next
# make. Configuring waits for set-up, also under make -j.
BUILD := build
NATIVE := build/native
I386 := build/i386
SANITIZE := build/sanitize
JOBS := $(shell nproc)
# CMake's builds run make beneath this one: no "Entering directory" line for each.
MAKEFLAGS += --no-print-directory

.PHONY: all setup module native i386 sanitize test test-windows mutants demo window bench fuzz fuzz-merge dist clean

all: setup module

# What set-up installs: each entry point names itself (a target's variable reaches its
# prerequisites); the trees and targets of the tests need what make test does.
NEED := test
module all: NEED := module
dist: NEED := dist
demo: NEED := demo
window: NEED := window
bench: NEED := bench
setup:
	@bash tools/setup.sh $(NEED)

# Every tree compiles through the compiler cache (tools/compiler-cache.sh; without ccache, directly),
# so that the planted-fault table's scratch copies compile from what these trees compiled.
CACHED := $(foreach language,C CXX,-DCMAKE_$(language)_COMPILER_LAUNCHER="$(CURDIR)/tools/compiler-cache.sh")

$(BUILD)/Makefile: | setup
	cmake -S . -B $(BUILD) $(CACHED) -DCMAKE_TOOLCHAIN_FILE="$(CURDIR)/cmake/mingw-i686.cmake"

$(NATIVE)/Makefile: | setup
	cmake -S . -B $(NATIVE) $(CACHED)

$(I386)/Makefile: | setup
	cmake -S . -B $(I386) $(CACHED) -DCMAKE_TOOLCHAIN_FILE="$(CURDIR)/cmake/linux-i386.cmake" -DQUORIN_CROSS_BUILD="$(abspath $(BUILD))"

$(SANITIZE)/Makefile: | setup
	cmake -S . -B $(SANITIZE) $(CACHED) -DQUORIN_SANITIZE=ON

# A cross tree configured before GoogleTest was installed (by make or make dist) is configured
# again once it is, so that it makes its test programs.
module: $(BUILD)/Makefile
	@! grep -qx 'QUORIN_TESTS:INTERNAL=OFF' $(BUILD)/CMakeCache.txt || [ ! -f /usr/src/googletest/CMakeLists.txt ] || \
		cmake $(BUILD) >/dev/null
	cmake --build $(BUILD) -j$(JOBS)

native: $(NATIVE)/Makefile
	cmake --build $(NATIVE) -j$(JOBS)

# The module's sources with its own x87 code generation, as a 32-bit Linux test program: it runs
# everywhere, through qemu-user where the kernel refuses 32-bit programs.
i386: $(I386)/Makefile
	@grep -qxF 'QUORIN_CROSS_BUILD:PATH=$(abspath $(BUILD))' $(I386)/CMakeCache.txt || cmake -S . -B $(I386) -DQUORIN_CROSS_BUILD="$(abspath $(BUILD))"
	cmake --build $(I386) -j$(JOBS)

# The native tests (and the fuzz corpora) with AddressSanitizer and UndefinedBehaviorSanitizer.
sanitize: $(SANITIZE)/Makefile
	cmake --build $(SANITIZE) -j$(JOBS)

# Every tier side by side where they are independent (tools/run_tiers.py): the cross build first,
# then the Windows tier (under Wine, or in a qemu-system guest where the kernel refuses 32-bit
# programs) beside the native, sanitize and 32-bit trees and the checks of the DLL. A line a tier,
# the logs in build/tiers/, the end of the log of whatever failed. What each tier proves and how long
# it takes: tests/README.md.
test: setup
	@python3 tools/run_tiers.py --jobs $(JOBS)

# The planted-fault table, the proof that the checks can fail: each row a small fault in a scratch
# copy, and the test that must catch it (tests/planted_faults/faults.toml). CI runs it after make test.
mutants: setup module native i386 sanitize
	python3 tests/planted_faults/run_planted_faults.py --build $(BUILD) --jobs $(JOBS)

# The Windows tier alone.
test-windows: setup module
	bash tools/run-cross-tests.sh $(BUILD) --windows-only

# A short flight: its readouts at once through the tests' own loader, then through the panel host
# under Wine, frames written to build/demo-frames. Only what the demo runs is built, a line a
# stage, the builds' output in build/demo.log (its end shown if a stage fails).
DEMO_LOG := $(BUILD)/demo.log
STAGE := bash tools/quiet_stage.sh $(DEMO_LOG)
demo: setup
	@rm -f $(DEMO_LOG)
	@[ -f $(BUILD)/Makefile ] && [ -f $(I386)/Makefile ] || $(STAGE) "configuring the Windows and 32-bit Linux builds" \
		$(MAKE) -o setup $(BUILD)/Makefile $(I386)/Makefile
	@$(STAGE) "building quorin.gau, panelhost.exe and the loaded demo" sh -c \
		'cmake --build $(BUILD) --target quorin panelhost -j$(JOBS) && cmake --build $(I386) --target loaded_demo -j$(JOBS)'
	@bash tools/show_module.sh $(BUILD)/quorin.gau
	@bash tools/setup.sh --emulate-i386
	@bash panelhost/demo.sh $(BUILD) $(BUILD)/demo-frames $(I386)/loaded_demo

# The panel window, on this desktop's display (under Wine, emulated where the kernel needs it):
# only the gauge and the panel host are built.
window: setup $(BUILD)/Makefile
	cmake --build $(BUILD) --target quorin panelhost -j$(JOBS)
	bash tools/setup.sh --emulate-i386
	tools/wine-run.sh $(BUILD)/panelhost.exe $(BUILD)/quorin.gau --window

# Only what tools/bench.sh runs: the gauge with and without its symbols, and the 32-bit counting
# driver (bench.sh builds the native timings itself, and the DLL's where Wine runs natively).
bench: setup $(BUILD)/Makefile $(I386)/Makefile
	cmake --build $(BUILD) --target quorin quorin-symbols -j$(JOBS)
	cmake --build $(I386) --target quorin_instruction_count -j$(JOBS)
	bash tools/bench.sh

# A bounded libFuzzer campaign of both fuzz targets (FUZZ_SECONDS each, 60 unless set), and the
# merge of what it found into the committed corpora.
fuzz fuzz-merge: NEED := fuzz
fuzz: setup
	bash tools/fuzz.sh

fuzz-merge: setup
	bash tools/fuzz.sh --merge

# The package a pilot installs from, build/dist/quorin-<version>.zip: only the DLL and the zip are built.
dist: setup $(BUILD)/Makefile
	cmake --build $(BUILD) --target dist

clean:
	rm -rf $(BUILD)
