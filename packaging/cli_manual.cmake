# Writes the manual page of tarnbeck-cli from its --help text, so that the two never differ.
#   cmake -DCLI=path/to/tarnbeck-cli -DVERSION=x.y.z -DOUTPUT=tarnbeck-cli.1 -P cli_manual.cmake
execute_process(COMMAND "${CLI}" --help OUTPUT_VARIABLE usage RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${CLI} --help failed: ${status}")
endif()

# Text in a no-fill block: a backslash and a minus are escaped, a line starting with a dot or an
# apostrophe is guarded so that it is not read as a request.
string(REPLACE "\\" "\\e" usage "${usage}")
string(REPLACE "-" "\\-" usage "${usage}")
string(REGEX REPLACE "(^|\n)([.'])" "\\1\\\\&\\2" usage "${usage}")

file(WRITE "${OUTPUT}" ".TH TARNBECK\\-CLI 1 \"\" \"Tarnbeck ${VERSION}\" \"User Commands\"
.SH NAME
tarnbeck\\-cli \\- analyze the access logs of a web site from the command line
.SH SYNOPSIS
.B tarnbeck\\-cli
.I command
.RI [ options ]
.SH DESCRIPTION
.B tarnbeck\\-cli
runs the analyses of the desktop program
.BR tarnbeck (1)
in scripts, cron jobs and on machines without a display: it loads log files given on the command
line or the logs of a stored report, and writes its reports as text, CSV, JSON, HTML, RTF, Excel or
an HTML dashboard. It also keeps the stored reports, their filters and the program's options.
.SH USAGE
.nf
${usage}.fi
.SH EXAMPLES
.nf
zcat access.log.gz | tarnbeck\\-cli analyze \\-\\-domain example.com \\-
tarnbeck\\-cli open \"My site\" \\-\\-report all \\-o /var/www/stats/index.html
tarnbeck\\-cli analyze \\-\\-report browsers \\-\\-format json access.log | jq .
.fi
.SH EXIT STATUS
0 when done, 1 on an error (its message on standard error), 2 on bad usage, 130 when interrupted.
.SH ENVIRONMENT
.TP
.B TARNBECK_HOME
The program's folder; when unset,
.IR ~/.local/share/tarnbeck .
.SH FILES
.TP
.I ~/.local/share/tarnbeck/
The stored reports, the settings file Tarnbeck.ini, the classification tables, the host-name cache.
.TP
.I ~/.config/tarnbeck/credentials
FTP and HTTP passwords and telnet password answers, readable by their owner only.
.SH SEE ALSO
.BR tarnbeck (1)
")
