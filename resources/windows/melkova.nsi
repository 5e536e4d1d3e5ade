; The installer of Melkova for Windows (NSIS 3, Debian's makensis).
; make windows runs: makensis -INPUTCHARSET UTF8 -DVERSION=x.y.z
;   -DSTAGE=<the installed program folder> -DOUTFILE=<setup.exe> melkova.nsi
; Installs into Program Files for every user, with a Start-menu entry, an
; uninstaller and the association of .CSE test files with the program.
; A 64-bit installer for a 64-bit program (Unicode: Japanese texts).
Target amd64-unicode
!include "MUI2.nsh"

!define PRODUCT "Melkova"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Melkova"
!define FILE_CLASS "Melkova.TestFile"

Name "${PRODUCT} ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\${PRODUCT}"
InstallDirRegKey HKLM "Software\${PRODUCT}" "InstallDir"
RequestExecutionLevel admin
SetCompressor /SOLID lzma

!define MUI_ICON "melkova.ico"
!define MUI_UNICON "melkova.ico"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_RUN "$INSTDIR\melkova.exe"
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "Japanese"

Section "Melkova"
  SetShellVarContext all
  SetOutPath "$INSTDIR"
  File /r "${STAGE}\*.*"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  WriteRegStr HKLM "Software\${PRODUCT}" "InstallDir" "$INSTDIR"

  CreateDirectory "$SMPROGRAMS\${PRODUCT}"
  CreateShortcut "$SMPROGRAMS\${PRODUCT}\Melkova.lnk" "$INSTDIR\melkova.exe" "" "$INSTDIR\melkova.exe" 0
  CreateShortcut "$SMPROGRAMS\${PRODUCT}\使用方法.lnk" "$INSTDIR\melkreadme.txt"
  CreateShortcut "$SMPROGRAMS\${PRODUCT}\アンインストール.lnk" "$INSTDIR\uninstall.exe"

  ; Test files open in Melkova from the Explorer.
  WriteRegStr HKCR ".CSE" "" "${FILE_CLASS}"
  WriteRegStr HKCR "${FILE_CLASS}" "" "透水試験(定常法)ファイル"
  WriteRegStr HKCR "${FILE_CLASS}\DefaultIcon" "" "$INSTDIR\melkova.exe,0"
  WriteRegStr HKCR "${FILE_CLASS}\shell\open\command" "" '"$INSTDIR\melkova.exe" "%1"'
  System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'

  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT} 透水試験（定常法）"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "Melkova 開発グループ"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\melkova.exe,0"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section "Uninstall"
  SetShellVarContext all
  ; The program's files only: settings and test files the users made stay.
  RMDir /r "$INSTDIR\plugins"
  RMDir /r "$INSTDIR\translations"
  RMDir /r "$INSTDIR\fonts"
  RMDir /r "$INSTDIR\samples"
  RMDir /r "$INSTDIR\doc"
  Delete "$INSTDIR\*.dll"
  Delete "$INSTDIR\melkova.exe"
  Delete "$INSTDIR\qt.conf"
  Delete "$INSTDIR\melkreadme.txt"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  RMDir /r "$SMPROGRAMS\${PRODUCT}"

  ; The association only while it is still ours.
  ReadRegStr $0 HKCR ".CSE" ""
  StrCmp $0 "${FILE_CLASS}" 0 +2
    DeleteRegKey HKCR ".CSE"
  DeleteRegKey HKCR "${FILE_CLASS}"
  System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
  DeleteRegKey HKLM "Software\${PRODUCT}"
SectionEnd
