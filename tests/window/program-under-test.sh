#!/usr/bin/env bash
# What WebKitWebDriver starts as the browser: the WebDriver build of the program with GLib
# criticals fatal, so a suite cannot pass over one. Only the program gets the setting; the
# driver's own criticals are not ours to judge.
G_DEBUG=fatal-criticals exec "${KAWIRA_WINDOW_PROGRAM:?the program to start}" "$@"
