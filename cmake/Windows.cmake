# The Windows build's program folder, from which make windows makes a
# portable folder (ZIP) and an installer (NSIS, resources/windows/melkova.nsi):
#   melkova.exe, the Qt and compiler DLLs it loads, qt.conf, plugins/,
#   translations/ (Qt's Japanese dialogs), fonts/ (the IPA fonts, for a
#   system without the MS fonts), samples/, melkreadme.txt and the licences.
# Everything comes from Debian: the compiler's runtime, Qt built from
# Debian's source (tools/build-qt-windows.sh), the translations and fonts
# of Debian's packages.

get_filename_component(MELKO_QT_PREFIX "${Qt6_DIR}/../../.." ABSOLUTE)
set(MELKO_QT_TRANSLATIONS /usr/share/qt6/translations CACHE PATH "Debian's Qt translations (qt6-translations-l10n)")
set(MELKO_IPA_FONTS /usr/share/fonts/opentype CACHE PATH "Debian's IPA fonts (fonts-ipafont-gothic, -mincho)")

install(TARGETS melkova RUNTIME DESTINATION .)
foreach(m Core Gui Widgets PrintSupport)
  install(FILES ${MELKO_QT_PREFIX}/bin/Qt6${m}.dll DESTINATION .)
endforeach()
foreach(dll libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
                  OUTPUT_VARIABLE _path OUTPUT_STRIP_TRAILING_WHITESPACE)
  install(FILES ${_path} DESTINATION .)
endforeach()
# The window needs the windows platform; the command-line jobs (--pdf,
# --xml, --deliver) run offscreen, as on Linux.
install(FILES ${MELKO_QT_PREFIX}/plugins/platforms/qwindows.dll ${MELKO_QT_PREFIX}/plugins/platforms/qoffscreen.dll
        DESTINATION plugins/platforms)
install(FILES ${MELKO_QT_PREFIX}/plugins/styles/qwindowsvistastyle.dll DESTINATION plugins/styles)
install(FILES resources/windows/qt.conf DESTINATION .)
install(FILES ${MELKO_QT_TRANSLATIONS}/qtbase_ja.qm DESTINATION translations)
# The IPA Font License lets the fonts travel with a program, with their
# licence beside them.
install(FILES ${MELKO_IPA_FONTS}/ipafont-mincho/ipam.ttf ${MELKO_IPA_FONTS}/ipafont-mincho/ipamp.ttf
              ${MELKO_IPA_FONTS}/ipafont-gothic/ipag.ttf ${MELKO_IPA_FONTS}/ipafont-gothic/ipagp.ttf
              /usr/share/doc/fonts-ipafont-gothic/copyright
        DESTINATION fonts)
install(FILES resources/program/melkreadme.txt DESTINATION .)
install(DIRECTORY resources/samples/ DESTINATION samples)
install(FILES README.md resources/desktop/copyright DESTINATION doc)
