; The Windows installer of karuten, made by scripts/windows.sh with NSIS:
;   makensis -DVERSION=1.3 -DSOURCE=<program folder> -DFILES=<files.nsh> -DOUTFILE=<setup.exe>
; files.nsh holds the File and Delete lines of every file of the program folder, so the
; uninstaller removes exactly what was installed: the school's data, kept in the same
; folder by default, stays.
; A 64-bit installer for the 64-bit programs (it also runs where only 64-bit Windows
; programs can run, such as a 64-bit-only Wine).
Target amd64-unicode
ManifestDPIAware true
RequestExecutionLevel admin
SetCompressor /SOLID lzma

!define PRODUCT "成績処理『カルテン』"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\karuten"

Name "${PRODUCT}"
OutFile "${OUTFILE}"
BrandingText "karuten ${VERSION}"

!include "LogicLib.nsh"
!include "MUI2.nsh"

!define MUI_ABORTWARNING
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_RUN "$INSTDIR\karuten.exe"
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "Japanese"

Function .onInit
  SetRegView 64
  ; A folder given with /D stays. Otherwise: the data is kept beside the program by
  ; default, so the program folder is one the teachers may write to, not under Program
  ; Files; an earlier installation's folder is proposed again.
  ${If} $INSTDIR != ""
    Return
  ${EndIf}
  ReadRegStr $0 HKLM "${UNINSTALL_KEY}" "InstallLocation"
  ${If} $0 != ""
    StrCpy $INSTDIR $0
  ${Else}
    ReadEnvStr $0 SYSTEMDRIVE
    StrCpy $INSTDIR "$0\karuten"
  ${EndIf}
FunctionEnd

Section "karuten"
  SetOutPath "$INSTDIR"
  !include "${FILES}"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  SetShellVarContext all
  CreateShortcut "$SMPROGRAMS\${PRODUCT}.lnk" "$INSTDIR\karuten.exe"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "karuten"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\karuten.exe"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Function un.onInit
  SetRegView 64
FunctionEnd

Section "Uninstall"
  !define UNINSTALLING
  !include "${FILES}"
  Delete "$INSTDIR\uninstall.exe"
  SetShellVarContext all
  Delete "$SMPROGRAMS\${PRODUCT}.lnk"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
  ; Removed only when empty: a folder holding a school's data stays.
  RMDir "$INSTDIR"
SectionEnd
